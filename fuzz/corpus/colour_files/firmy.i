ardena	dach sciany stolarka
miro	cokol posadzka
