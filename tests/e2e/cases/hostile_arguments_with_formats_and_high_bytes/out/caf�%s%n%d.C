café%s%n%d
