T
$BEGIN C
int %%APP;
$END
