#ifndef APP_H_INCLUDED
#define APP_LIMIT 3
