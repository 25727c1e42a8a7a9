$BEGIN  HDR
$BEGIN	HDR
textlast