a%s%n%d
