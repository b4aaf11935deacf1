#!/usr/bin/env python3
"""Builds the atmosphere model's constant tables from the data files.

Usage: atm_data_gen.py OUTPUT.h DATA_FILE...

Reads the tables of the data files (syntax below), derives what they describe
(the 91-row reference atmospheres of the 1985 model, the converted 1985 water
lines, the N2O rotor lines, the 50-altitude minor-gas profiles, the line
selection tables), counts the lines of every catalogue against its total and
writes one C++ header of constant arrays. The counts are printed and written
into the header; the model's default version follows from them.

Data file syntax: '#' starts a comment; a table is
    @table NAME
    @total N              (catalogues: the full catalogue's number of lines)
    @bins N               (catalogues with selection tables)
    @select CLASS MODE WIDTH
    @band FIRST LAST
    @columns NAME...
    value rows, or "@derive TAG" rows
    @end
Only the standard library is used.
"""
import math
import sys

HC_K_1985 = 1.0 / 0.695031          # cm K
H_K = 0.047992745509                # K/GHz


def read_tables(paths):
    tables = {}
    for path in paths:
        cur = None
        with open(path) as f:
            for n, raw in enumerate(f, 1):
                line = raw.split('#', 1)[0].strip()
                if not line:
                    continue
                where = '%s:%d' % (path, n)
                if line.startswith('@'):
                    word, *args = line.split()
                    if word == '@table':
                        cur = {'name': args[0], 'rows': [], 'select': {}, 'where': where}
                        if args[0] in tables:
                            sys.exit('%s: table %s defined twice' % (where, args[0]))
                        tables[args[0]] = cur
                    elif cur is None:
                        sys.exit('%s: %s outside a table' % (where, word))
                    elif word == '@end':
                        cur = None
                    elif word == '@columns':
                        cur['columns'] = args
                    elif word in ('@total', '@bins'):
                        cur[word[1:]] = int(args[0])
                    elif word == '@select':
                        cur['select'][int(args[0])] = (args[1], float(args[2]))
                    elif word == '@band':
                        cur['band'] = (int(args[0]), int(args[1]))
                    elif word == '@derive':
                        cur['rows'].append({'derive': args[0], 'where': where})
                    else:
                        sys.exit('%s: unknown directive %s' % (where, word))
                    continue
                if cur is None:
                    sys.exit('%s: row outside a table' % where)
                cols = cur['columns']
                vals = line.split()
                if len(vals) != len(cols):
                    sys.exit('%s: %d values for %d columns' % (where, len(vals), len(cols)))
                row = {}
                for c, v in zip(cols, vals):
                    row[c] = v if c == 'source' else float(v)
                row['where'] = where
                cur['rows'].append(row)
        if cur is not None:
            sys.exit('%s: table %s not ended' % (path, cur['name']))
    return tables


# ---- 1985 reference atmospheres ------------------------------------------

def reference_atmosphere(rows, p, t, d):
    """91 rows (0..90 km) through the listed altitudes."""
    pts = sorted((int(r['km']), r[p], r[t], r[d]) for r in rows)
    if pts[0][0] != 0 or pts[-1][0] != 90:
        sys.exit('reference atmosphere must span 0 to 90 km')
    out = []
    for z in range(91):
        for (z1, p1, t1, d1), (z2, p2, t2, d2) in zip(pts, pts[1:]):
            if z1 <= z <= z2:
                break
        if z == z1:
            out.append((p1, t1, d1))
            continue
        if z == z2:
            out.append((p2, t2, d2))
            continue
        tz = t1 + (t2 - t1) * (z - z1) / (z2 - z1)

        def s(zz):
            tt = t1 + (t2 - t1) * (zz - z1) / (z2 - z1)
            if t2 == t1:
                return (zz - z1) / t1
            return (z2 - z1) / (t2 - t1) * math.log(tt / t1)
        w = s(z) / s(z2)
        pz = math.exp(math.log(p1) + (math.log(p2) - math.log(p1)) * w)
        a1, a2 = math.log(d1 * t1), math.log(d2 * t2)
        dz = math.exp(a1 + (a2 - a1) * w) / tz
        out.append((pz, tz, dz))
    return out


# ---- 2009 catalogues --------------------------------------------------------

def derive_water(tag, t85, f85):
    kind, n = tag.split(':')
    n = int(n)
    if kind == 'k85':
        r = t85[n - 1]
        return {'fre': r['fre'], 'flin': r['flm'], 'el': r['el'] * HC_K_1985, 'gl': r['gl'],
                'width': r['dv0'] * 1000.0 / 1013.0, 'ratio': r['dvlm'] / r['dv0'],
                'xa': r['x'], 'xs': r['x'], 'source': tag}
    if kind == 'k85f':
        r = f85[n - 1]
        scale = 1.937e-9 * 300.0 / (1.44 / 300.0 ** 1.5)
        flin = scale * r['b1'] * math.exp(r['b2']) / (1.0 - math.exp(-H_K * r['fdeb'] / 300.0))
        return {'fre': r['fdeb'], 'flin': flin, 'el': 300.0 * r['b2'], 'gl': 1.0,
                'width': r['b3'] * 1000.0, 'ratio': 0.0, 'xa': 0.0, 'xs': 0.0, 'source': tag}
    sys.exit('unknown water derivation ' + tag)


def n2o_rotor(rows):
    doc = {int(r['flin']): r['fre'] for r in rows if 'fre' in r}
    js = sorted(doc)
    if len(js) != 3:
        sys.exit('the N2O rotor needs exactly three documented lines')
    # fre(J) = 2B J - 4D J^3 + H J^3 (6J^2 + 2)
    a = [[2.0 * j, -4.0 * j ** 3, j ** 3 * (6.0 * j * j + 2.0)] for j in js]
    b = [doc[j] for j in js]

    def det(m):
        return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
    d = det(a)
    sol = []
    for k in range(3):
        m = [row[:] for row in a]
        for i in range(3):
            m[i][k] = b[i]
        sol.append(det(m) / d)
    return sol


def derive_n2o(tag, bdh):
    kind, j = tag.split(':')
    if kind != 'fit':
        sys.exit('unknown N2O derivation ' + tag)
    j = int(j)
    bb, dd, hh = bdh
    fre = 2 * bb * j - 4 * dd * j ** 3 + hh * j ** 3 * (6 * j * j + 2)
    return {'fre': fre, 'flin': float(j), 'el': H_K * bb * j * (j - 1), 'source': tag}


def selection(freqs, nbins, rule, lines=None):
    """(first, last) per bin for one class; lines: the 1-based line numbers to consider."""
    mode, width = rule
    if lines is None:
        lines = list(range(1, len(freqs) + 1))
    out = []
    for k in range(nbins):
        lo, hi = 2.0 * k - width, 2.0 * k + 2.0 + width
        if mode == 'upto':
            inside = [i for i in lines if freqs[i - 1] <= hi]
            out.append((lines[0], max(inside)) if inside else (0, 0))
        elif mode == 'around':
            inside = [i for i in lines if lo <= freqs[i - 1] <= hi]
            out.append((min(inside), max(inside)) if inside else (0, 0))
        else:
            sys.exit('unknown selection mode ' + mode)
    return out


# ---- output -----------------------------------------------------------------

def num(v):
    r = repr(float(v))
    return r if ('e' in r or '.' in r or 'inf' in r or 'nan' in r) else r + '.0'


class Writer:
    def __init__(self):
        self.parts = []

    def line(self, text=''):
        self.parts.append(text)

    def array(self, name, values, ctype='double'):
        body = ', '.join(num(v) if ctype == 'double' else str(int(v)) for v in values)
        self.line('inline constexpr %s %s[%d] = {%s};' % (ctype, name, max(len(values), 1),
                                                         body if values else '0'))

    def matrix(self, name, rows, ctype='double'):
        ncol = len(rows[0])
        body = ', '.join('{' + ', '.join(num(v) if ctype == 'double' else str(int(v)) for v in r) + '}'
                         for r in rows)
        self.line('inline constexpr %s %s[%d][%d] = {%s};' % (ctype, name, len(rows), ncol, body))


def catalogue_rows(tab, t85, f85, bdh):
    out = []
    for r in tab['rows']:
        if 'derive' in r:
            tag = r['derive']
            if tag.startswith('k85'):
                out.append(derive_water(tag, t85, f85))
            else:
                out.append(derive_n2o(tag, bdh))
        else:
            out.append(r)
    return out


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    tables = read_tables(sys.argv[2:])
    w = Writer()
    w.line('#pragma once')
    w.line('// Generated by atmosphere/data/atm_data_gen.py from the tables of')
    w.line('// atmosphere/data/: do not edit. Each value\'s source is cited there.')
    w.line('#include <cstdint>')
    w.line()
    w.line('namespace atm_tables {')
    w.line()

    # 1985 model.
    ref = tables['refatm_1985']['rows']
    w.line('// 1985 model: reference atmospheres (pressure hPa, temperature K, density g/m3), 0..90 km.')
    w.matrix('ase45', reference_atmosphere(ref, 'ase45_p', 'ase45_t', 'ase45_den'))
    w.matrix('asj45', reference_atmosphere(ref, 'asj45_p', 'asj45_t', 'asj45_den'))
    t85 = tables['kh2o_1985']['rows']
    f85 = tables['kh2o_further_1985']['rows']
    o85 = tables['ko2_1985']['rows']
    g85 = tables['ko2_further_1985']['rows']
    rv = tables['refract_vapor_1985']['rows']
    w.line('// 1985 model: water lines (FRE, EL, GL, FLM, X, DV0, DVLM).')
    w.matrix('kh2o', [[r[c] for c in ('fre', 'el', 'gl', 'flm', 'x', 'dv0', 'dvlm')] for r in t85])
    w.line('// 1985 model: further water lines and further oxygen lines (FDEB, B1, B2, B3).')
    w.matrix('kh2o_further', [[r[c] for c in ('fdeb', 'b1', 'b2', 'b3')] for r in f85])
    w.matrix('ko2_further', [[r[c] for c in ('fdeb', 'b1', 'b2', 'b3')] for r in g85])
    w.line('// 1985 model: oxygen (N, FMAS, FMEN).')
    w.matrix('ko2', [[r['n'], r['fmas'], r['fmen']] for r in o85])
    w.line('// 1985 model: water-vapour refractivity coefficient (FREQ, REFR), in the model\'s order.')
    w.matrix('refract_vapor', [[r['freq'], r['refr']] for r in rv])
    w.line()

    # Minor gases.
    st = sorted(tables['st76_tropical']['rows'], key=lambda r: r['km'])
    alt = [float(k) for k in range(26)] + [27.5 + 2.5 * i for i in range(10)] + [55.0 + 5 * i for i in range(14)]

    def profile(col):
        out = []
        for z in alt:
            for a, b in zip(st, st[1:]):
                if a['km'] <= z <= b['km']:
                    break
            f = (z - a['km']) / (b['km'] - a['km'])
            v = math.exp(math.log(a[col]) + f * (math.log(b[col]) - math.log(a[col])))
            if z == a['km']:
                v = a[col]
            elif z == b['km']:
                v = b[col]
            out.append(v)
        return out
    w.line('// 2009 model: minor-gas reference profiles; rows = altitudes, columns = the five types.')
    w.array('st76_alt', alt)
    for col in ('density', 'o3', 'n2o', 'co'):
        p = profile(col)
        w.matrix('st76_' + col, [[v] * 5 for v in p])
    w.line()

    # Catalogues.
    n2o_doc = [r for r in tables['n2o']['rows'] if 'derive' not in r]
    bdh = n2o_rotor(n2o_doc)
    counts = {}
    specs = [
        ('hh16o', ['fre', 'flin', 'el', 'gl'], ['width', 'ratio', 'xa', 'xs'], True),
        ('hh16o_v2', ['fre', 'flin', 'el', 'gl'], ['width', 'ratio', 'xa', 'xs'], True),
        ('hh17o', ['fre', 'flin', 'el', 'gl', 'dv0', 'dvlm', 'temp_exp'], None, False),
        ('hh18o', ['fre', 'flin', 'el', 'gl', 'dv0', 'dvlm', 'temp_exp'], None, False),
        ('hdo', ['fre', 'flin', 'el'], None, False),
        ('16o16o', ['fre', 'flin', 'el'], ['width', 'exponent', 'y0', 'y1'], False),
        ('16o16o_vib', ['fre', 'flin', 'el'], None, False),
        ('16o17o', ['fre', 'flin', 'el'], None, False),
        ('16o18o', ['fre', 'flin', 'el'], None, False),
        ('16o16o16o', ['fre', 'flin', 'el'], None, False),
        ('16o16o17o', ['fre', 'flin', 'el'], None, False),
        ('16o16o18o', ['fre', 'flin', 'el'], None, False),
        ('16o17o16o', ['fre', 'flin', 'el'], None, False),
        ('16o18o16o', ['fre', 'flin', 'el'], None, False),
        ('co', ['fre', 'flin', 'el'], None, False),
        ('n2o', ['fre', 'flin', 'el'], None, False),
    ]
    for name, cols, ens, sort in specs:
        tab = tables[name]
        rows = catalogue_rows(tab, t85, f85, bdh)
        if name == 'hdo':
            rows.sort(key=lambda r: (r['group'], r['fre']))
        elif sort:
            rows.sort(key=lambda r: r['fre'])
        ident = 'c_' + name
        counts[name] = (len(rows), tab['total'])
        w.line('// %s: %d of %d lines.' % (name, len(rows), tab['total']))
        w.line('inline constexpr int %s_count = %d;' % (ident, len(rows)))
        w.line('inline constexpr int %s_total = %d;' % (ident, tab['total']))
        for c in cols:
            w.array('%s_%s' % (ident, c), [r[c] for r in rows])
        if ens:
            w.matrix(ident + '_ensanche', [[r[c] for c in ens] for r in rows])
        if 'bins' in tab:
            nb = tab['bins']
            freqs = [r['fre'] for r in rows]
            classes = []
            for cl in (1, 2, 3):
                rule = tab['select'][cl]
                if name == 'hdo':
                    g1 = [i + 1 for i, r in enumerate(rows) if r['group'] == 1]
                    g2 = [i + 1 for i, r in enumerate(rows) if r['group'] == 2]
                    s1 = selection(freqs, nb, rule, g1)
                    s2 = selection(freqs, nb, rule, g2)
                    classes.append([a + b for a, b in zip(s1, s2)])
                    continue
                sel = selection(freqs, nb, rule)
                if 'band' in tab:
                    b0, b1 = tab['band']
                    sel = [(b0, max(l, b1)) if (f and f <= b1 and l >= b0) else (f, l) for f, l in sel]
                classes.append(sel)
            ncol = len(classes[0][0])
            flat = [[v for pair in cl for v in pair] for cl in classes]
            w.line('// Selection: per pressure class, per 2-GHz bin, %s.' %
                   ('first and last line of groups 1 and 2' if ncol == 4 else 'first and last line'))
            w.line('inline constexpr int %s_bins = %d;' % (ident, nb))
            w.matrix(ident + '_select', flat, 'std::int16_t')
        w.line()

    complete = all(n == t for n, t in counts.values())
    h2o = counts['hh16o']
    hdo = counts['hdo']
    o3_names = ['16o16o16o', '16o16o17o', '16o16o18o', '16o17o16o', '16o18o16o']
    o3n = sum(counts[k][0] for k in o3_names)
    o3t = sum(counts[k][1] for k in o3_names)
    w.line('// Line counts of the catalogues against their totals.')
    w.line('inline constexpr bool catalogues_complete = %s;' % ('true' if complete else 'false'))
    w.line('inline constexpr int h2o_lines = %d, h2o_total = %d;' % h2o)
    w.line('inline constexpr int hdo_lines = %d, hdo_total = %d;' % hdo)
    w.line('inline constexpr int o3_lines = %d, o3_total = %d;' % (o3n, o3t))
    w.line()
    w.line('} // namespace atm_tables')
    with open(sys.argv[1], 'w') as f:
        f.write('\n'.join(w.parts) + '\n')
    short = ['%s %d/%d' % (k, n, t) for k, (n, t) in counts.items() if n != t]
    print('atmosphere line catalogues: %s' % ('complete' if complete else
          'incomplete (' + ', '.join(short) + '); default model version 1985'))


if __name__ == '__main__':
    main()
