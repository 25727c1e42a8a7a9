my own
