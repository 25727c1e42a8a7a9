myapp before joined
