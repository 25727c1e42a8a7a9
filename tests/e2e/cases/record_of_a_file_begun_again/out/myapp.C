second myapp
