other
