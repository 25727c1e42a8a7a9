/* mine */
int a;
int c;
