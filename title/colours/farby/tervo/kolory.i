#A8442F	Brick Red T10
#8C3A2B	Classic Red T12
#6E3B2A	Cherry T14
#5A3A2E	Chocolate T20
#3E3F42	Anthracite T30
#2B2D30	Graphite T31
#4D5A3A	Moss Green T40
#2E4A36	Forest Green T41
#5A6168	Steel Grey T50
#8E9499	Silver T51
#9A5B3C	Copper T60
#6B4A36	Dark Brown T21
#7A2F2A	Burgundy T15
#3B3F44	Matt Black T32
