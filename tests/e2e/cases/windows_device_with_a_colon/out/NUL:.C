int NUL:;
