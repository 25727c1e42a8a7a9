#include "app.H"
#include <application.h>
/* app: a happy wrapper */
class App {};
int app_main(void) { return APP_LIMIT; }
const char* name = "app";
