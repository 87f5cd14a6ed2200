#!/usr/bin/env python3
"""Draws the toolbar's button faces (16 x 16, palette) as XPM files here."""
import pathlib

PALETTE = {
    ".": "None", "k": "#202020", "w": "#FFFFFF", "g": "#A0A0A0", "b": "#2F6FD0", "l": "#9CC3F5",
    "r": "#D03A2F", "o": "#F08A24", "y": "#F5C800", "n": "#2E9D48", "p": "#8A4FC8",
    # Insert Image's plus only: a colour that tests find on the screen.
    "m": "#21A15B",
}


def canvas():
    return [["."] * 16 for _ in range(16)]


def rect(c, x0, y0, x1, y1, col, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                c[y][x] = col
            elif fill:
                c[y][x] = fill


def line(c, x0, y0, x1, y1, col):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        c[round(y0 + (y1 - y0) * i / n)][round(x0 + (x1 - x0) * i / n)] = col


def cube(c, x, y, s, col="b", top="l"):
    d = s // 3
    rect(c, x, y + d, x + s, y + d + s, "k", col)
    for i in range(1, d + 1):
        line(c, x + i, y + d - i, x + s + i, y + d - i, top)
    for i in range(1, d + 1):
        line(c, x + s + i, y + d - i, x + s + i, y + d + s - i, "k")
    line(c, x, y + d, x + d, y, "k")
    line(c, x + d, y, x + s + d, y, "k")
    line(c, x + s, y + d, x + s + d, y, "k")


def plus(c, x, y, col="n"):
    line(c, x - 2, y, x + 2, y, col)
    line(c, x, y - 2, x, y + 2, col)


def star(c, x, y, col="y"):
    plus(c, x, y, col)
    c[y - 1][x - 1] = c[y + 1][x + 1] = c[y - 1][x + 1] = c[y + 1][x - 1] = col


def arrow(c, x0, y, x1, col="r"):
    line(c, x0, y, x1, y, col)
    line(c, x1 - 2, y - 2, x1, y, col)
    line(c, x1 - 2, y + 2, x1, y, col)


def slide(c, fill="w"):
    rect(c, 0, 2, 15, 13, "k", fill)


def bullets(c, x, y, rows, col="k"):
    for i in range(rows):
        c[y + 3 * i][x] = "b"
        line(c, x + 2, y + 3 * i, x + 7, y + 3 * i, col)


def faces():
    f = {}
    c = canvas(); rect(c, 0, 1, 15, 14, "k", "w"); rect(c, 9, 1, 15, 14, "k", "l"); bullets(c, 2, 4, 3); f["PANEL"] = c
    c = canvas(); rect(c, 0, 0, 6, 6, "k", "l"); rect(c, 9, 0, 15, 6, "k", "o"); rect(c, 0, 9, 6, 15, "k", "n"); rect(c, 9, 9, 15, 15, "k", "y"); f["TEMPLATES"] = c
    c = canvas(); bullets(c, 1, 2, 4); plus(c, 12, 12); f["INSERTLIST"] = c
    c = canvas(); rect(c, 1, 8, 4, 15, "k", "b"); rect(c, 6, 3, 9, 15, "k", "r"); rect(c, 11, 6, 14, 15, "k", "y"); f["CHARTS"] = c
    c = canvas(); slide(c); rect(c, 2, 4, 13, 6, "b", "b"); rect(c, 2, 8, 7, 11, "g", "g"); rect(c, 9, 8, 13, 11, "g", "g"); f["LAYOUTS"] = c
    c = canvas(); bullets(c, 0, 2, 3); arrow(c, 3, 12, 9); cube(c, 10, 7, 4); f["CONVERTLIST"] = c
    c = canvas(); rect(c, 0, 4, 5, 9, "k", "o"); arrow(c, 6, 7, 9); cube(c, 10, 2, 4); f["CONVERT"] = c
    c = canvas(); cube(c, 1, 1, 8); plus(c, 12, 12, "m"); f["INSERT"] = c
    c = canvas(); slide(c); cube(c, 3, 4, 5); plus(c, 12, 5, "n"); f["NEWSLIDE"] = c
    c = canvas(); cube(c, 0, 5, 6); line(c, 7, 14, 15, 6, "o"); line(c, 8, 14, 15, 7, "o"); c[14][7] = "k"; f["EDIT"] = c
    c = canvas()
    for y in range(0, 16, 4):
        for x in range(0, 16, 4):
            rect(c, x, y, x + 2, y + 2, "b" if (x + y) % 8 == 0 else "l", "b" if (x + y) % 8 == 0 else "l")
    f["RESOLUTION"] = c
    c = canvas(); cube(c, 0, 4, 8); star(c, 12, 3); f["PUBLISH"] = c
    c = canvas(); cube(c, 0, 6, 6); star(c, 10, 3); star(c, 13, 10); f["PUBLISHALL"] = c
    c = canvas(); cube(c, 0, 5, 7); line(c, 11, 1, 14, 1, "n"); line(c, 14, 1, 14, 6, "n"); line(c, 12, 4, 14, 6, "n"); f["UPDATEONE"] = c
    c = canvas(); cube(c, 0, 8, 4); cube(c, 7, 8, 4); line(c, 2, 1, 13, 1, "n"); line(c, 13, 1, 13, 5, "n"); line(c, 11, 3, 13, 5, "n"); f["UPDATEALL"] = c
    c = canvas(); cube(c, 0, 8, 4); cube(c, 7, 8, 4); line(c, 1, 1, 8, 1, "n"); line(c, 8, 1, 8, 5, "n"); star(c, 13, 3); f["UPDATEANDIMPROVEALL"] = c
    c = canvas(); slide(c, "l"); arrow(c, 1, 8, 6, "r"); line(c, 14, 8, 9, 8, "r"); line(c, 11, 6, 9, 8, "r"); line(c, 11, 10, 9, 8, "r"); f["COMPRESS"] = c
    return f


def write(name, c):
    used = sorted({p for row in c for p in row})
    lines = ["/* XPM */", f"static const char* {name.lower()}_xpm[] = {{", f'"16 16 {len(used)} 1",']
    lines += [f'"{k} c {PALETTE[k]}",' for k in used]
    lines += [f'"{"".join(row)}",' for row in c]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    (pathlib.Path(__file__).parent / f"{name}.xpm").write_text("\n".join(lines) + "\n")


for n, c in faces().items():
    write(n, c)
