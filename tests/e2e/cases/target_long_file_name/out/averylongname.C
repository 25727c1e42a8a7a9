averylongname
