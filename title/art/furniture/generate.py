#!/usr/bin/env python3
"""Writes the furniture sheets' drawings (art/furniture/*.svg) from the
pieces listed below, and prints their captions for languages/layout.tsv.

Each drawing is one cell of its sheet; the sheet is made as a strip of
frames (4 a row): frame f draws piece f div 4, straight (even columns) or
turned 45 degrees to the left (odd columns), as its shade (columns 0, 1:
gray levels, 255 takes the piece's colour) or its mask (columns 2, 3:
black where the piece is). Pieces are in metres, centred on the cell, at
the plans' scale (0.05292 m a pixel). Run it again after changing a piece.
"""
import math, os

PX = 1 / 0.05292
BODY, SOFT, LINE, DARK = 238, 200, 150, 90

def rect(x, y, w, h, g=BODY, r=0.0): return ('rect', x, y, w, h, g, r)
def circ(x, y, r, g=BODY): return ('circle', x, y, r, g)
def line(x1, y1, x2, y2, g=LINE): return ('line', x1, y1, x2, y2, g)

def chair(x, y, a=0):
    s = math.sin(math.radians(a)); c = math.cos(math.radians(a))
    def p(dx, dy): return (x + dx * c - dy * s, y + dx * s + dy * c)
    bx, by = p(0, 0.2)
    return [rect(x - 0.22, y - 0.22, 0.44, 0.44, SOFT, 0.05), circ(bx, by, 0.06, LINE)]

def table_with(w, h, n):
    items = [rect(-w / 2, -h / 2, w, h, BODY, 0.03)]
    per = n // 2
    for i in range(per):
        x = -w / 2 + w * (i + 0.5) / per
        items += [rect(x - 0.2, -h / 2 - 0.45, 0.4, 0.4, SOFT, 0.05), rect(x - 0.2, h / 2 + 0.05, 0.4, 0.4, SOFT, 0.05)]
    return items

def bed(w, h):
    return [rect(-w / 2, -h / 2, w, h, BODY, 0.04), rect(-w / 2, -h / 2, w, 0.12, DARK),
            rect(-w / 2 + 0.08, -h / 2 + 0.2, w / (2 if w > 1.2 else 1) - 0.16, 0.35, SOFT, 0.06)] + \
           ([rect(0.08, -h / 2 + 0.2, w / 2 - 0.16, 0.35, SOFT, 0.06)] if w > 1.2 else []) + \
           [line(-w / 2, -h / 2 + 0.65, w / 2, -h / 2 + 0.65)]

def wardrobe(w, d=0.6):
    doors = max(1, round(w / 0.5))
    items = [rect(-w / 2, -d / 2, w, d, BODY)]
    for i in range(1, doors):
        x = -w / 2 + w * i / doors
        items.append(line(x, -d / 2, x, d / 2))
    items.append(line(-w / 2, d / 2 - 0.05, w / 2, d / 2 - 0.05, DARK))
    return items

def sofa(w, d=0.9, seats=3):
    items = [rect(-w / 2, -d / 2, w, d, BODY, 0.08), rect(-w / 2, -d / 2, w, 0.22, SOFT, 0.06),
             rect(-w / 2, -d / 2, 0.2, d, SOFT, 0.06), rect(w / 2 - 0.2, -d / 2, 0.2, d, SOFT, 0.06)]
    for i in range(1, seats):
        x = -w / 2 + 0.2 + (w - 0.4) * i / seats
        items.append(line(x, -d / 2 + 0.22, x, d / 2))
    return items

def unit(w, d=0.6, extra=()):
    return [rect(-w / 2, -d / 2, w, d, BODY), line(-w / 2, d / 2 - 0.04, w / 2, d / 2 - 0.04, DARK)] + list(extra)

def car(w, l):
    return [rect(-w / 2, -l / 2, w, l, BODY, 0.35), rect(-w / 2 + 0.15, -l / 2 + 1.0, w - 0.3, 0.7, LINE, 0.15),
            rect(-w / 2 + 0.15, l / 2 - 1.1, w - 0.3, 0.5, LINE, 0.15), rect(-w / 2 + 0.2, -l / 2 + 1.75, w - 0.4, l - 3.0, SOFT, 0.1)]

def stairs(w, l, steps):
    items = [rect(-w / 2, -l / 2, w, l, BODY)]
    for i in range(1, steps):
        y = -l / 2 + l * i / steps
        items.append(line(-w / 2, y, w / 2, y))
    items.append(line(0, l / 2 - 0.2, 0, -l / 2 + 0.3, DARK))
    return items

def spiral(d):
    items = [circ(0, 0, d / 2, BODY), circ(0, 0, 0.1, DARK)]
    for i in range(12):
        a = math.radians(i * 30)
        items.append(line(0.1 * math.cos(a), 0.1 * math.sin(a), d / 2 * math.cos(a), d / 2 * math.sin(a)))
    return items

def tree(r, leaves=8):
    items = [circ(0, 0, r, SOFT)]
    for i in range(leaves):
        a = math.radians(i * 360 / leaves)
        items.append(circ(r * 0.55 * math.cos(a), r * 0.55 * math.sin(a), r * 0.4, BODY))
    items.append(circ(0, 0, r * 0.15, DARK))
    return items

# (sheet, [(caption pl, en, lt, primitives)])
SHEETS = [
    ('biurka', [
        ('Biurko', 'Desk', 'Rašomasis stalas', [rect(-0.7, -0.35, 1.4, 0.7), line(0.25, -0.35, 0.25, 0.35)]),
        ('Biurko^z krzesłem', 'Desk^with a chair', 'Stalas^su kėde', [rect(-0.6, -0.55, 1.2, 0.6)] + chair(0, 0.35)),
        ('Biurko narożne', 'Corner desk', 'Kampinis stalas', [rect(-0.8, -0.6, 1.6, 0.6), rect(0.2, 0, 0.6, 0.6), line(0.2, 0, 0.8, 0)]),
    ]),
    ('kuchnia', [
        ('Szafka kuchenna', 'Kitchen cabinet', 'Virtuvės spintelė', unit(0.6)),
        ('Zlewozmywak', 'Sink unit', 'Plautuvė', unit(1.2, extra=[rect(-0.45, -0.2, 0.5, 0.36, LINE, 0.05), circ(0.3, 0, 0.05, DARK)])),
        ('Kuchenka', 'Cooker', 'Viryklė', unit(0.6, extra=[circ(-0.14, -0.13, 0.09, LINE), circ(0.14, -0.13, 0.09, LINE), circ(-0.14, 0.13, 0.09, LINE), circ(0.14, 0.13, 0.09, LINE)])),
        ('Lodówka', 'Fridge', 'Šaldytuvas', unit(0.6, 0.65, [line(-0.3, -0.05, 0.3, -0.05)])),
        ('Zmywarka', 'Dishwasher', 'Indaplovė', unit(0.6, extra=[rect(-0.22, -0.22, 0.44, 0.36, SOFT)])),
        ('Szafka narożna', 'Corner cabinet', 'Kampinė spintelė', [rect(-0.45, -0.45, 0.9, 0.9), line(-0.45, 0.45, 0.45, -0.45, LINE)]),
        ('Wyspa kuchenna', 'Kitchen island', 'Virtuvės sala', [rect(-0.9, -0.45, 1.8, 0.9, BODY, 0.04), rect(-0.3, -0.3, 0.6, 0.4, LINE, 0.05)]),
        ('Blat z hokerami', 'Counter^with stools', 'Baras^su kėdutėmis', [rect(-0.75, -0.25, 1.5, 0.5), circ(-0.45, 0.5, 0.17, SOFT), circ(0, 0.5, 0.17, SOFT), circ(0.45, 0.5, 0.17, SOFT)]),
    ]),
    ('lazienka', [
        ('Wanna', 'Bath', 'Vonia', [rect(-0.85, -0.375, 1.7, 0.75, BODY, 0.1), rect(-0.75, -0.28, 1.5, 0.56, SOFT, 0.2), circ(0.62, 0, 0.04, DARK)]),
        ('Kabina prysznicowa', 'Shower', 'Dušo kabina', [rect(-0.45, -0.45, 0.9, 0.9), line(-0.45, -0.45, 0.45, 0.45), line(-0.45, 0.45, 0.45, -0.45), circ(0, 0, 0.05, DARK)]),
        ('WC', 'Toilet', 'Unitazas', [rect(-0.2, -0.35, 0.4, 0.2, BODY, 0.03), circ(0, 0.1, 0.19, BODY), circ(0, 0.12, 0.11, SOFT)]),
        ('Umywalka', 'Washbasin', 'Praustuvas', [rect(-0.3, -0.22, 0.6, 0.45, BODY, 0.08), circ(0, 0.03, 0.15, SOFT), circ(0, -0.15, 0.03, DARK)]),
        ('Umywalka podwójna', 'Double washbasin', 'Dvigubas praustuvas', [rect(-0.6, -0.25, 1.2, 0.5, BODY, 0.05), circ(-0.3, 0.03, 0.15, SOFT), circ(0.3, 0.03, 0.15, SOFT)]),
        ('Bidet', 'Bidet', 'Bidė', [rect(-0.18, -0.3, 0.36, 0.15, BODY), circ(0, 0.08, 0.17, BODY), circ(0, 0.1, 0.09, SOFT)]),
        ('Pralka', 'Washing machine', 'Skalbyklė', [rect(-0.3, -0.3, 0.6, 0.6), circ(0, 0.02, 0.2, SOFT)]),
        ('Wanna narożna', 'Corner bath', 'Kampinė vonia', [rect(-0.7, -0.7, 1.4, 1.4, BODY, 0.1), circ(-0.2, -0.2, 0.5, SOFT)]),
        ('Szafka łazienkowa', 'Bathroom cabinet', 'Vonios spintelė', wardrobe(0.8, 0.35)),
        ('Grzejnik drabinkowy', 'Towel radiator', 'Rankšluosčių džiovintuvas', [rect(-0.3, -0.06, 0.6, 0.12, SOFT), line(-0.3, 0, 0.3, 0, DARK)]),
    ]),
    ('lozka', [
        ('Łóżko podwójne', 'Double bed', 'Dvigulė lova', bed(1.6, 2.0)),
        ('Łóżko pojedyncze', 'Single bed', 'Viengulė lova', bed(0.9, 2.0)),
        ('Łóżeczko', 'Cot', 'Vaikiška lovytė', [rect(-0.3, -0.6, 0.6, 1.2, BODY), rect(-0.25, -0.55, 0.5, 1.1, SOFT)]),
    ]),
    ('salon', [
        ('Sofa trzyosobowa', 'Three-seat sofa', 'Trivietė sofa', sofa(2.1)),
        ('Sofa dwuosobowa', 'Two-seat sofa', 'Dvivietė sofa', sofa(1.6, seats=2)),
        ('Fotel', 'Armchair', 'Fotelis', sofa(0.85, 0.85, 1)),
        ('Ława', 'Coffee table', 'Kavos staliukas', [rect(-0.6, -0.3, 1.2, 0.6, BODY, 0.04), rect(-0.5, -0.2, 1.0, 0.4, SOFT, 0.03)]),
        ('Szafka RTV', 'TV unit', 'TV spintelė', [rect(-0.8, -0.22, 1.6, 0.45), rect(-0.5, -0.3, 1.0, 0.08, DARK)]),
        ('Narożnik', 'Corner sofa', 'Kampinė sofa', [rect(-1.2, -0.45, 2.4, 0.9, BODY, 0.08), rect(0.3, -0.45, 0.9, 1.7, BODY, 0.08), rect(-1.2, -0.45, 2.4, 0.22, SOFT), rect(0.98, -0.45, 0.22, 1.7, SOFT)]),
        ('Regał', 'Bookcase', 'Knygų lentyna', [rect(-0.5, -0.17, 1.0, 0.35), line(-0.17, -0.17, -0.17, 0.17), line(0.17, -0.17, 0.17, 0.17)]),
        ('Pianino', 'Piano', 'Pianinas', [rect(-0.75, -0.3, 1.5, 0.6), rect(-0.7, 0.1, 1.4, 0.12, SOFT), rect(-0.25, 0.4, 0.5, 0.3, SOFT, 0.04)]),
        ('Dywan', 'Rug', 'Kilimas', [rect(-1.0, -0.7, 2.0, 1.4, BODY, 0.02), rect(-0.85, -0.55, 1.7, 1.1, SOFT, 0.02)]),
        ('Kwiat doniczkowy', 'Pot plant', 'Vazoninė gėlė', tree(0.25, 6)),
    ]),
    ('samochody', [
        ('Samochód osobowy', 'Car', 'Lengvasis automobilis', car(1.8, 4.5)),
        ('Samochód mały', 'Small car', 'Mažas automobilis', car(1.65, 3.7)),
    ]),
    ('stoly', [
        ('Stół', 'Table', 'Stalas', [rect(-0.8, -0.45, 1.6, 0.9, BODY, 0.03)]),
        ('Stół okrągły', 'Round table', 'Apvalus stalas', [circ(0, 0, 0.5)]),
        ('Stół z 4 krzesłami', 'Table with 4 chairs', 'Stalas su 4 kėdėmis', table_with(1.2, 0.8, 4)),
        ('Stół z 6 krzesłami', 'Table with 6 chairs', 'Stalas su 6 kėdėmis', table_with(1.8, 0.9, 6)),
        ('Krzesło', 'Chair', 'Kėdė', chair(0, 0)),
        ('Stolik', 'Small table', 'Staliukas', [rect(-0.4, -0.4, 0.8, 0.8, BODY, 0.03)]),
        ('Ława z ławkami', 'Table with benches', 'Stalas su suolais', [rect(-0.9, -0.4, 1.8, 0.8, BODY), rect(-0.9, -0.75, 1.8, 0.28, SOFT), rect(-0.9, 0.47, 1.8, 0.28, SOFT)]),
        ('Stół owalny', 'Oval table', 'Ovalus stalas', [rect(-0.9, -0.5, 1.8, 1.0, BODY, 0.5)]),
        ('Okrągły stół^z krzesłami', 'Round table^with chairs', 'Apvalus stalas^su kėdėmis', [circ(0, 0, 0.5)] + chair(0, -0.75) + chair(0, 0.75) + chair(-0.75, 0) + chair(0.75, 0)),
        ('Stolik nocny', 'Bedside table', 'Naktinis staliukas', [rect(-0.22, -0.2, 0.45, 0.4, BODY, 0.02), circ(0, 0, 0.1, SOFT)]),
    ]),
    ('szafy', [
        ('Szafa 1 m', 'Wardrobe 1 m', 'Spinta 1 m', wardrobe(1.0)),
        ('Szafa 1,5 m', 'Wardrobe 1.5 m', 'Spinta 1,5 m', wardrobe(1.5)),
        ('Szafa 2 m', 'Wardrobe 2 m', 'Spinta 2 m', wardrobe(2.0)),
        ('Szafa 2,5 m', 'Wardrobe 2.5 m', 'Spinta 2,5 m', wardrobe(2.5)),
        ('Komoda', 'Chest of drawers', 'Komoda', wardrobe(0.8, 0.45)),
        ('Komoda szeroka', 'Wide chest of drawers', 'Plati komoda', wardrobe(1.2, 0.5)),
        ('Szafka nocna', 'Night stand', 'Spintelė prie lovos', wardrobe(0.45, 0.4)),
        ('Szafka na buty', 'Shoe cabinet', 'Batų spintelė', wardrobe(0.9, 0.3)),
        ('Szafa narożna', 'Corner wardrobe', 'Kampinė spinta', [rect(-0.5, -0.5, 1.0, 1.0), line(-0.5, 0.5, 0.5, -0.5, DARK)]),
        ('Półka', 'Shelf', 'Lentyna', wardrobe(0.8, 0.3)),
        ('Kredens', 'Sideboard', 'Bufetas', wardrobe(1.8, 0.45)),
        ('Witryna', 'Display cabinet', 'Vitrina', wardrobe(1.0, 0.4) + [rect(-0.45, -0.15, 0.9, 0.25, SOFT)]),
        ('Garderoba', 'Walk-in wardrobe', 'Drabužinė', [rect(-0.9, -0.6, 1.8, 1.2, SOFT), rect(-0.9, -0.6, 1.8, 0.5), rect(-0.9, -0.1, 0.5, 0.7)]),
        ('Szafa wnękowa', 'Built-in wardrobe', 'Įmontuota spinta', wardrobe(1.8, 0.65)),
        ('Regał na książki', 'Bookshelves', 'Knygų lentynos', wardrobe(1.2, 0.3)),
        ('Schody proste', 'Straight stairs', 'Tiesūs laiptai', stairs(1.0, 3.0, 14)),
        ('Schody kręcone', 'Spiral stairs', 'Sraigtiniai laiptai', spiral(1.6)),
    ]),
    ('zielen', [
        ('Drzewo', 'Tree', 'Medis', tree(1.6, 9)),
        ('Krzew', 'Bush', 'Krūmas', tree(0.6, 7)),
        ('Drzewo iglaste', 'Conifer', 'Spygliuotis', [circ(0, 0, 0.9, SOFT), circ(0, 0, 0.6, BODY), circ(0, 0, 0.3, SOFT), circ(0, 0, 0.1, DARK)]),
        ('Rabata', 'Flower bed', 'Gėlynas', [rect(-1.0, -0.4, 2.0, 0.8, SOFT, 0.4)] + [circ(-0.7 + 0.35 * i, (-0.1 if i % 2 else 0.12), 0.13, BODY) for i in range(5)]),
        ('Żywopłot', 'Hedge', 'Gyvatvorė', [rect(-1.5, -0.3, 3.0, 0.6, SOFT, 0.3)] + [circ(-1.2 + 0.6 * i, 0, 0.26, BODY) for i in range(5)]),
    ]),
]

def extent(items):
    r = 0
    for it in items:
        if it[0] == 'rect':
            for x in (it[1], it[1] + it[3]):
                for y in (it[2], it[2] + it[4]):
                    r = max(r, math.hypot(x, y))
        elif it[0] == 'circle':
            r = max(r, math.hypot(it[1], it[2]) + it[3])
        else:
            r = max(r, math.hypot(it[1], it[2]), math.hypot(it[3], it[4]))
    return r

# The expressions every drawing shares: the piece, the turn, shade or mask.
PIECE = 'floor(frame/4)'
COLUMN = '(frame-4*floor(frame/4))'
MASK = 'floor(%s/2)' % COLUMN
TURN = '(%s-2*floor(%s/2))' % (COLUMN, COLUMN)

def gray(g):
    v = '{{= %d*(1-%s)}}' % (g, MASK)
    return 'rgb(%s,%s,%s)' % (v, v, v)

def shape(it):
    f = lambda v: '%.2f' % (v * PX)
    if it[0] == 'rect':
        _, x, y, w, h, g, r = it
        return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="1"/>' % (
            f(x), f(y), f(w), f(h), f(r), gray(g), gray(DARK))
    if it[0] == 'circle':
        _, x, y, r, g = it
        return '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="1"/>' % (f(x), f(y), f(r), gray(g), gray(DARK))
    _, x1, y1, x2, y2, g = it
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="1"/>' % (f(x1), f(y1), f(x2), f(y2), gray(g))

def main():
  here = os.path.dirname(os.path.abspath(__file__))
  captions = []
  for sheet, pieces in SHEETS:
      cell = int(math.ceil(max(extent(p[3]) for p in pieces) * 2 * PX)) + 4
      cell += cell % 2
      out = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Furniture sheet "%s": written by generate.py; one cell per frame. -->' % sheet,
             '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="%d" height="%d">' % (cell, cell),
             '<g transform="translate(%d,%d) rotate({{= -45*%s}})">' % (cell // 2, cell // 2, TURN)]
      for k, (pl, en, lt, items) in enumerate(pieces):
          captions.append((pl, en, lt))
          # Pieces other than the frame's are moved far off the cell.
          out.append('<g transform="translate({{= 4000*abs(%d-%s)}},0)">' % (k, PIECE))
          out += [shape(it) for it in items]
          out.append('</g>')
      out += ['</g>', '</svg>', '']
      with open(os.path.join(here, sheet + '.svg'), 'w') as fh:
          fh.write('\n'.join(out))
      print('strip i\\layout\\projekt\\meble\\%s.png art/furniture/%s.svg frames=%d columns=4 format=gray' % (sheet, sheet, 4 * len(pieces)))
  for n, (pl, en, lt) in enumerate(captions, 1):
      print('mebel_%d\t%s\t%s\t\t\t%s\t\t' % (n, pl, en, lt))

if __name__ == '__main__':
    main()
