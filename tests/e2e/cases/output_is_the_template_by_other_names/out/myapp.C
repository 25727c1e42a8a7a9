int myapp;
