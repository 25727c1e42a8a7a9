#ifndef %%MACRO_H
#define %%MACRO_H
/* %%BASE: copyright %%YEAR; made from work\my-app */
int %%IDENT_start(void);
#endif
