myapp
