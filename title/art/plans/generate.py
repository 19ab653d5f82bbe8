#!/usr/bin/env python3
"""Writes the designs' floor plans (art/plans/dNN_L.svg, one per level) from
the designs' texts (projects/projekty_pl.txt, en, lt), and prints their
recipe lines and the room names' language texts.

A level's rooms are laid out in the house's footprint (Szerokosc x Dlugosc)
in rows, each room as wide as its share of the row's area; the plan is at
the rulers' scale (0.05292 m a pixel). Each room shows its number, its name
in the picture's language ({{text:...}}) and its area. Run it again after
changing the designs.
"""
import math, os, re

PX = 1 / 0.05292
MARGIN = 14
here = os.path.dirname(os.path.abspath(__file__))
projects = os.path.join(here, '..', '..', 'projects')

def read(language):
    designs, cur, level = [], None, None
    for raw in open(os.path.join(projects, 'projekty_%s.txt' % language), encoding='utf-8'):
        line = raw.strip()
        words = re.findall(r'"([^"]*)"|(\S+)', line)
        words = [a if a or not b else b for a, b in words]
        if not words:
            continue
        if words[0] == 'design':
            cur = {'levels': []}
            designs.append(cur)
        elif cur is None:
            continue
        elif words[0] in ('Kod', 'Szerokosc', 'Dlugosc'):
            cur[words[0]] = words[1]
        elif words[0] == 'Rzut':
            level = {'name': words[1], 'rooms': []}
            cur['levels'].append(level)
        elif words[0] == 'room':
            level['rooms'].append((words[1], words[2], words[3]))
    return designs

pl, en, lt = read('pl'), read('en'), read('lt')

def slug(name):
    table = str.maketrans('ąćęłńóśźżĄĆĘŁŃÓŚŹŻ ', 'acelnoszzACELNOSZZ_')
    return 'rzut_pomieszczenie_' + name.translate(table).lower()

keys = {}
for dp, de, dl in zip(pl, en, lt):
    for lp, le, ll in zip(dp['levels'], de['levels'], dl['levels']):
        for rp, re_, rl in zip(lp['rooms'], le['rooms'], ll['rooms']):
            keys.setdefault(slug(rp[1]), (rp[1], re_[1], rl[1]))

def rows_of(rooms):
    count = 1 if len(rooms) <= 3 else 2 if len(rooms) <= 8 else 3
    total = sum(a for _, _, a in rooms)
    rows, row, acc = [], [], 0.0
    for room in rooms:
        row.append(room)
        acc += room[2]
        if len(rows) < count - 1 and acc >= total * (len(rows) + 1) / count:
            rows.append(row)
            row = []
    if row:
        rows.append(row)
    return rows

def text_width(text, size):
    return len(text) * size * 0.56

# The pieces a room gets in the design's default arrangement: (sheet, row,
# turn, dx, dy) with the offset from the room's centre in metres.
FURNISH = {
    'Sypialnia': [(3, 0, 0, 0, 0.3)],
    'Pokój dzienny': [(4, 0, 0, -1.2, -0.2), (4, 3, 0, -1.2, 0.8), (4, 2, 2, 0.8, 0.3)],
    'Kuchnia': [(6, 2, 0, 0, 0)],
    'Łazienka': [(2, 0, 2, 0, 0)],
    'Garaż': [(5, 1, 2, 0, 0)],
    'Garderoba': [(7, 0, 0, 0, 0)],
}

def plan(design, level, index=0, records=None):
    w = float(design['Szerokosc']) / 10 * PX
    d = float(design['Dlugosc']) / 10 * PX
    rooms = [(n, name, float(area.replace(',', '.'))) for n, name, area in level['rooms']]
    W, H = int(w + 2 * MARGIN), int(d + 2 * MARGIN + 14)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Floor plan %s, %s: written by generate.py. -->' % (design['Kod'], level['name']),
           '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="%d" height="%d">' % (W, H),
           '<rect x="0" y="0" width="%d" height="%d" fill="{{white}}"/>' % (W, H),
           '<rect x="%d" y="%d" width="%.1f" height="%.1f" fill="{{offwhite}}"/>' % (MARGIN, MARGIN, w, d)]
    total = sum(a for _, _, a in rooms)
    y = MARGIN
    labels, windows = [], []
    for row in rows_of(rooms):
        row_area = sum(a for _, _, a in row)
        h = d * row_area / total
        x = MARGIN
        for number, name, area in row:
            rw = w * area / row_area
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="{{slate}}" stroke-width="2"/>' % (x, y, rw, h))
            cx, cy = x + rw / 2, y + 30
            if records is not None:
                for sheet, row_, turn, ox, oy in FURNISH.get(name, []):
                    records.append('%d,%d,%d,%d,%d,%d' % (index, round(cx + ox * PX) - W // 2, round(y + h / 2 + 12 + oy * PX) - H // 2, sheet, row_, turn))
            area_text = ('%.1f' % area).replace('.', ',') + ' m²'
            labels.append('<circle cx="%.1f" cy="%.1f" r="7" fill="{{brick}}"/>' % (cx, cy - 12))
            labels.append('<text x="%.1f" y="%.1f" font-family="{{font_caption}}" font-size="9" font-weight="bold" fill="{{white}}" text-anchor="middle">%s</text>' % (cx, cy - 9, number))
            size = 9 if text_width(keys[slug(name)][1], 9) < rw - 6 else 7
            if text_width(max(keys[slug(name)], key=len), size) < rw - 4:
                labels.append('<text x="%.1f" y="%.1f" font-family="{{font_caption}}" font-size="%d" fill="{{slate_dark}}" text-anchor="middle">{{text:%s}}</text>' % (cx, cy + 5, size, slug(name)))
            if text_width(area_text, 8) < rw - 4:
                labels.append('<text x="%.1f" y="%.1f" font-family="{{font_caption}}" font-size="8" fill="{{slate_light}}" text-anchor="middle">%s</text>' % (cx, cy + 16, area_text))
            # A window in the middle of every outer wall of the room.
            for edge in ('top', 'bottom', 'left', 'right'):
                if edge == 'top' and abs(y - MARGIN) < 0.5:
                    windows.append('<rect x="%.1f" y="%.1f" width="%.1f" height="5" fill="{{sky}}" stroke="{{slate}}" stroke-width="1"/>' % (cx - rw / 4, MARGIN - 2.5, rw / 2))
                if edge == 'bottom' and abs(y + h - MARGIN - d) < 0.5:
                    windows.append('<rect x="%.1f" y="%.1f" width="%.1f" height="5" fill="{{sky}}" stroke="{{slate}}" stroke-width="1"/>' % (cx - rw / 4, MARGIN + d - 2.5, rw / 2))
                if edge == 'left' and abs(x - MARGIN) < 0.5:
                    windows.append('<rect x="%.1f" y="%.1f" width="5" height="%.1f" fill="{{sky}}" stroke="{{slate}}" stroke-width="1"/>' % (MARGIN - 2.5, y + h / 4, h / 2))
                if edge == 'right' and abs(x + rw - MARGIN - w) < 0.5:
                    windows.append('<rect x="%.1f" y="%.1f" width="5" height="%.1f" fill="{{sky}}" stroke="{{slate}}" stroke-width="1"/>' % (MARGIN + w - 2.5, y + h / 4, h / 2))
            x += rw
        y += h
    out.append('<rect x="%d" y="%d" width="%.1f" height="%.1f" fill="none" stroke="{{slate_dark}}" stroke-width="5"/>' % (MARGIN, MARGIN, w, d))
    out += windows + labels
    width_text = ('%.1f' % (float(design['Szerokosc']) / 10)).replace('.', ',') + ' m'
    out.append('<line x1="%d" y1="%.1f" x2="%.1f" y2="%.1f" stroke="{{slate_light}}" stroke-width="1"/>' % (MARGIN, d + MARGIN + 8, MARGIN + w, d + MARGIN + 8))
    out.append('<text x="%.1f" y="%.1f" font-family="{{font_caption}}" font-size="9" fill="{{slate}}" text-anchor="middle">%s</text>' % (MARGIN + w / 2, d + MARGIN + 19, width_text))
    out += ['</svg>', '']
    return '\n'.join(out)

print('archive i\\data5.i')
arrangements = []
for design in pl:
    records = []
    for n, level in enumerate(design['levels'], 1):
        name = '%s_%d.svg' % (design['Kod'], n)
        with open(os.path.join(here, name), 'w', encoding='utf-8') as fh:
            fh.write(plan(design, level, n - 1, records))
        print('picture i\\projekty\\%s\\rzut_%d_~.png art/plans/%s' % (design['Kod'], n, name))
    arrangements.append('|'.join(records))
# Every language's designs get the same default arrangement, in order.
for language in ('pl', 'en', 'lt'):
    path = os.path.join(projects, 'projekty_%s.txt' % language)
    lines = open(path, encoding='utf-8').read().split('\n')
    k = 0
    for i, line in enumerate(lines):
        if line.strip().startswith('Aranzacja '):
            lines[i] = '  Aranzacja "%s"' % arrangements[k]
            k += 1
    open(path, 'w', encoding='utf-8').write('\n'.join(lines))
for key, (p, e, l) in sorted(keys.items()):
    print('%s\t%s\t%s\t\t\t%s\t\t' % (key, p, e, l))
