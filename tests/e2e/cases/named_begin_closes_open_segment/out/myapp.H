last
