#include "myapp.H"
int main(void) { return myapp_run(); }
