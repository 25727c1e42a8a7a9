/* Asks the window of a program under test what a picture cannot show, from
   inside Wine:
     window_probe TITLE shown     status 0 when the top-level window TITLE
                                  is shown normally, 3 when minimised
     window_probe TITLE command N posts WM_COMMAND N to it (status 0)
     window_probe TITLE holds TEXT status 0 when a control of it shows TEXT
                                  within its text, 4 when none does
   Status 2 when no visible window has that title. */
#include <windows.h>
#include <wchar.h>

static const wchar_t *wanted;

static BOOL CALLBACK find_text(HWND child, LPARAM found)
{
    wchar_t text[512];
    if (GetWindowTextW(child, text, 512) > 0 && wcsstr(text, wanted) != NULL) {
        *(BOOL *)found = TRUE;
        return FALSE;
    }
    return TRUE;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3) {
        return 1;
    }
    HWND window = FindWindowW(NULL, argv[1]);
    if (window == NULL || !IsWindowVisible(window)) {
        return 2;
    }
    if (wcscmp(argv[2], L"shown") == 0) {
        return IsIconic(window) ? 3 : 0;
    }
    if (wcscmp(argv[2], L"command") == 0 && argc == 4) {
        return PostMessageW(window, WM_COMMAND, (WPARAM)_wtoi(argv[3]), 0) ? 0 : 1;
    }
    if (wcscmp(argv[2], L"holds") == 0 && argc == 4) {
        BOOL found = FALSE;
        wanted = argv[3];
        EnumChildWindows(window, find_text, (LPARAM)&found);
        return found ? 0 : 4;
    }
    return 1;
}
