ardena	Ardena facade paints: sciany opaski cokol kominy
tervo	Tervo roofs and metalwork: dach blacha kominy
lumio	Lumio wood stains: drewno stolarka posadzka
