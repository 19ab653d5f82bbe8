#A8442F	Ceglasty 12
#2B2D30	Grafit
