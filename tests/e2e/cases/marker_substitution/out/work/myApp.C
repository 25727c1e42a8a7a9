work\myApp at the start
in the work\myApp middle
at the end work\myApp
work\myAppwork\myApp
work\myAppLE and %work\myApp
%%app %%App %%AP %% APP

tab	lonecr éÿ 100% %s %n
#include "work\myApp.H"
a line feed alone:

last line work\myApp