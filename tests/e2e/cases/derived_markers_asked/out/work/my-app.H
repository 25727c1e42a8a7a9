#ifndef MY_APP_H
#define MY_APP_H
/* my-app: copyright 2023; made from work\my-app */
int my_app_start(void);
#endif
