older file
