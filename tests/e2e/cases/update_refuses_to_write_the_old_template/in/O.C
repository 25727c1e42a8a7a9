int old;
