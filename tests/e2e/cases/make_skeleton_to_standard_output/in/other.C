not mine
