#include "app.H"
#include <application.h>
/* app: a happy wrapper */
class App {};
int app_main(void) { return APP_LIMIT; }
const char* name = "app";
static void openAppWindow(void);
int APP2 = 2; /* mapping, HAPPY */
