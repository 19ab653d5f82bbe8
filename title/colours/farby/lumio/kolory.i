#E7CFA0	Natural Pine L01
#C89B62	Light Oak L02
#B5834F	Golden Oak L03
#A8733F	Teak L04
#8B5A33	Walnut L05
#7A4E2A	Rosewood L06
#6B4226	Mahogany L07
#5A3620	Light Ebony L08
#3C2416	Wenge L09
#FFFFFF	Opaque White L20
#3A3D40	Opaque Anthracite L21
#2E4A36	English Green L22
#9C9A96	Nordic Grey L23
#C2A27A	Whitewashed Oak L10
#B86E4B	Deck Terracotta L30
#A8876A	Larch L11
