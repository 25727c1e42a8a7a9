int myapp;
int end;
