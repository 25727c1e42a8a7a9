$BEGIN C
new
$END
