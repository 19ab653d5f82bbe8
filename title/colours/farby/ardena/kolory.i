#FFFFFF	Alpine White A100
#F7F1E1	Ivory A104
#F3E6C4	Vanilla A110
#EFD9A6	Desert Sand A115
#E8C98C	Honey A120
#F1D3B3	Peach A131
#E9C1A5	Apricot A133
#DDB49A	Light Clay A140
#E4E1D8	Grey Linen A150
#D2CFC6	Fieldstone A152
#BDB8AC	Ash A155
#DCE3CF	Mint A160
#C9D6BC	Sage A162
#D3DEE3	Morning Mist A170
#BCCBD4	Winter Sky A172
#E6D3C0	Classic Beige A180
#CBB49A	Hazelnut A184
#B59A7C	Cinnamon A186
#A4532F	Terracotta A190
#8A8580	Light Graphite A195
#6F655A	Umber A197
#5C5650	Slate A199
