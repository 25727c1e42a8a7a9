edited by hand
