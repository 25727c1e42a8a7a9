mine
