#!/usr/bin/env python3
"""Reference positions of FITS image headers, from the FITS world-coordinate
conventions (Greisen & Calabretta 2002, Calabretta & Greisen 2002).

For each header below (rotation given as CROTA2, as a CDi_j matrix or as a
PCi_j matrix with CDELTi), the pixel -> world transformation is computed
here, independently of the library: linear transformation to intermediate
world coordinates, the projection's inverse to native spherical
coordinates, then the spherical rotation to celestial coordinates. The
cards and the positions are written as a C++ table that the unit tests
compare the library's reading with.

    python3 tests/tools/wcs_reference.py > tests/unit/imageio/wcs_reference_table.h
"""
import math

D2R = math.pi / 180.0
R2D = 180.0 / math.pi


def atan2d(y, x):
    return math.atan2(y, x) * R2D


def asind(x):
    return math.asin(max(-1.0, min(1.0, x))) * R2D


def acosd(x):
    return math.acos(max(-1.0, min(1.0, x))) * R2D


def sind(x):
    return math.sin(x * D2R)


def cosd(x):
    return math.cos(x * D2R)


# ---- Projections: intermediate (x, y) in degrees -> native (phi, theta) ----

def zenithal(code, x, y, pv):
    r = math.hypot(x, y)
    phi = atan2d(x, -y) if r != 0.0 else 0.0
    if code == "TAN":
        theta = atan2d(R2D, r)
    elif code == "SIN":
        xi, eta = pv.get(1, 0.0), pv.get(2, 0.0)
        if xi == 0.0 and eta == 0.0:
            theta = acosd(r * D2R)
        else:
            # Slant orthographic (section 5.1.5 of the projection paper). With
            # w = 1 - sin(theta), (X - xi w)^2 + (Y - eta w)^2 = 2w - w^2: the
            # small root of that quadratic, in its stable form, gives theta
            # without the loss of an arcsine near 90 degrees.
            X, Y = x * D2R, y * D2R
            a = xi * xi + eta * eta + 1.0
            b = xi * X + eta * Y + 1.0
            c = X * X + Y * Y
            w = c / (b + math.sqrt(b * b - a * c))
            theta = atan2d(1.0 - w, math.sqrt(2.0 * w - w * w))
            phi = atan2d(X - xi * w, -(Y - eta * w))
    elif code == "ARC":
        theta = 90.0 - r
    elif code == "STG":
        theta = 90.0 - 2.0 * atan2d(r, 2.0 * R2D)
    elif code == "ZEA":
        theta = 90.0 - 2.0 * asind(r * D2R / 2.0)
    else:
        raise ValueError(code)
    return phi, theta


def cylindrical(code, x, y, pv):
    X, Y = x * D2R, y * D2R
    if code == "CAR":
        return x, y
    if code == "SFL":
        return x / cosd(y), y
    if code == "AIT":
        z = math.sqrt(1.0 - (X / 4.0) ** 2 - (Y / 2.0) ** 2)
        return 2.0 * atan2d(z * X / 2.0, 2.0 * z * z - 1.0), asind(Y * z)
    if code == "MOL":
        g = math.asin(Y / math.sqrt(2.0))
        return math.pi * X / (2.0 * math.sqrt(2.0) * math.cos(g)) * R2D, \
            asind((2.0 * g + math.sin(2.0 * g)) / math.pi)
    raise ValueError(code)


ZENITHAL = ("TAN", "SIN", "ARC", "STG", "ZEA", "NCP")


def native_to_celestial(phi, theta, alpha0, delta0, theta0, lonpole, latpole):
    """Spherical rotation with the reference point (alpha0, delta0) at the
    native (0, theta0) and the celestial pole at native longitude lonpole."""
    phi0 = 0.0
    if theta0 == 90.0:
        deltap = delta0
    else:
        dphi = lonpole - phi0
        base = atan2d(sind(theta0), cosd(theta0) * cosd(dphi))
        span = acosd(sind(delta0) / math.sqrt(1.0 - (cosd(theta0) * sind(dphi)) ** 2))
        cands = [base + span, base - span]
        cands = [c for c in cands if -90.0 - 1e-12 <= c <= 90.0 + 1e-12]
        deltap = min(cands, key=lambda c: abs(c - latpole))
    if abs(deltap - 90.0) < 1e-12:
        alphap = alpha0 - (phi0 - lonpole) - 180.0
        return alphap + phi - lonpole + 180.0, theta
    if theta0 == 90.0:
        alphap = alpha0
    else:
        dphi = lonpole - phi0
        alphap = alpha0 - atan2d(sind(dphi) * cosd(theta0) / cosd(delta0),
                                 (sind(theta0) - sind(deltap) * sind(delta0))
                                 / (cosd(deltap) * cosd(delta0)))
    dp = phi - lonpole
    alpha = alphap + atan2d(-cosd(theta) * sind(dp),
                            sind(theta) * cosd(deltap) - cosd(theta) * sind(deltap) * cosd(dp))
    delta = asind(sind(theta) * sind(deltap) + cosd(theta) * cosd(deltap) * cosd(dp))
    return alpha, delta


def world(h, p1, p2):
    u, v = p1 - h["crpix1"], p2 - h["crpix2"]
    m = h["matrix"]
    x = m[0][0] * u + m[0][1] * v
    y = m[1][0] * u + m[1][1] * v
    code = h["code"]
    pv = h.get("pv", {})
    if code == "GLS":
        # The radio sinusoidal projection about the true equator.
        delta = h["crval2"] + y
        return h["crval1"] + x / cosd(delta), delta
    if code == "NCP":
        phi, theta = zenithal("SIN", x, y, {1: 0.0, 2: cosd(h["crval2"]) / sind(h["crval2"])})
    elif code in ZENITHAL:
        phi, theta = zenithal(code, x, y, pv)
    else:
        phi, theta = cylindrical(code, x, y, pv)
    theta0 = 90.0 if code in ZENITHAL else 0.0
    lonpole = 0.0 if h["crval2"] >= theta0 else 180.0
    return native_to_celestial(phi, theta, h["crval1"], h["crval2"], theta0, lonpole, 90.0)


def header(name, code, crval1, crval2, crpix1, crpix2, cdelt1, cdelt2, rho, form,
           naxis=(64, 48), axes=("RA", "DEC"), pv=None, extra=()):
    lon = axes[0] + "-" * (5 - len(axes[0])) + code
    lat = axes[1] + "-" * (5 - len(axes[1])) + code
    if code == "NCP" and pv:
        lon, lat = lon[:5] + "SIN", lat[:5] + "SIN"
    cards = [f"CTYPE1  = '{lon}'", f"CTYPE2  = '{lat}'",
             f"CRVAL1  = {crval1!r}", f"CRVAL2  = {crval2!r}",
             f"CRPIX1  = {crpix1!r}", f"CRPIX2  = {crpix2!r}"]
    c, s = cosd(rho), sind(rho)
    if form == "CROTA2":
        cards += [f"CDELT1  = {cdelt1!r}", f"CDELT2  = {cdelt2!r}", f"CROTA2  = {rho!r}"]
        matrix = [[cdelt1 * c, -cdelt2 * s], [cdelt1 * s, cdelt2 * c]]
    elif form == "CD":
        cd = [[cdelt1 * c, -cdelt2 * s], [cdelt1 * s, cdelt2 * c]]
        cd = [[float(repr(e)) for e in row] for row in cd]
        cards += [f"CD{i + 1}_{j + 1}   = {cd[i][j]!r}" for i in range(2) for j in range(2)]
        matrix = cd
    else:
        pc = [[c, -cdelt2 / cdelt1 * s], [cdelt1 / cdelt2 * s, c]]
        pc = [[float(repr(e)) for e in row] for row in pc]
        cards += [f"CDELT1  = {cdelt1!r}", f"CDELT2  = {cdelt2!r}"]
        cards += [f"PC{i + 1}_{j + 1}   = {pc[i][j]!r}" for i in range(2) for j in range(2)]
        matrix = [[cdelt1 * pc[0][0], cdelt1 * pc[0][1]], [cdelt2 * pc[1][0], cdelt2 * pc[1][1]]]
    if pv:
        cards += [f"PV2_{m}   = {value!r}" for m, value in sorted(pv.items())]
    cards += list(extra)
    if axes[0] == "RA":
        cards += ["EQUINOX = 2000.0"]
    h = dict(name=name, code=code, crval1=crval1, crval2=crval2, crpix1=crpix1, crpix2=crpix2,
             matrix=matrix, cards=cards, naxis=naxis)
    return h


def cases():
    d0 = 47.0
    one = 1.0 / 64  # a 1-degree field of 64 pixels
    five = 5.0 / 64
    out = [
        header("TAN CROTA2 0", "TAN", 83.633, d0, 32.5, 24.5, -one, one, 0.0, "CROTA2"),
        header("TAN CROTA2 25.5", "TAN", 83.633, d0, 32.5, 24.5, -one, one, 25.5, "CROTA2"),
        header("TAN CD -40 five degrees", "TAN", 201.365, d0, 30.0, 20.0, -five, five, -40.0, "CD"),
        header("TAN PC 25.5", "TAN", 83.633, d0, 32.5, 24.5, -one, one, 25.5, "PC"),
        header("TAN PC 90", "TAN", 83.633, d0, 32.5, 24.5, -one, one, 90.0, "PC"),
        header("TAN CD 90", "TAN", 10.0, -30.0, 32.5, 24.5, -one, one, 90.0, "CD"),
        header("TAN CD 180 equator", "TAN", 350.0, 0.0, 40.0, 10.0, -one, one, 180.0, "CD"),
        header("TAN CD unflipped", "TAN", 120.0, d0, 32.5, 24.5, one, one, 12.0, "CD"),
        header("TAN PC unequal scales", "TAN", 120.0, d0, 32.5, 24.5, -one, 0.5 * one, 17.0, "PC"),
        header("SIN CD 10", "SIN", 83.633, d0, 32.5, 24.5, -one, one, 10.0, "CD"),
        header("ARC PC -15 five degrees", "ARC", 266.4, -29.0, 32.5, 24.5, -five, five, -15.0, "PC"),
        header("STG CROTA2 33", "STG", 83.633, d0, 32.5, 24.5, -one, one, 33.0, "CROTA2"),
        header("ZEA PC 60", "ZEA", 83.633, d0, 32.5, 24.5, -one, one, 60.0, "PC"),
        header("ZEA CROTA2 0 equator", "ZEA", 45.0, 0.0, 32.5, 24.5, -five, five, 0.0, "CROTA2"),
        header("NCP CROTA2 20", "NCP", 83.633, d0, 32.5, 24.5, -one, one, 20.0, "CROTA2"),
        header("NCP as SIN CD -35", "NCP", 83.633, d0, 32.5, 24.5, -one, one, -35.0, "CD",
               pv={1: 0.0, 2: cosd(d0) / sind(d0)}),
        header("CAR PC 30 equator", "CAR", 83.633, 0.0, 32.5, 24.5 - d0 / one, -one, one, 30.0, "PC"),
        header("CAR CD 0 equator", "CAR", 300.0, 0.0, 32.5, 24.5, -five, five, 0.0, "CD"),
        header("AIT CROTA2 0", "AIT", 83.633, 0.0, 32.5, 24.5 - d0 / five, -five, five, 0.0, "CROTA2"),
        header("MOL CD 0", "MOL", 83.633, 0.0, 32.5, 24.5 - d0 / five, -five, five, 0.0, "CD"),
        header("SFL PC 0 equator", "SFL", 83.633, 0.0, 32.5, 24.5, -five, five, 0.0, "PC"),
        header("GLS CROTA2 0", "GLS", 83.633, d0, 32.5, 24.5, -one, one, 0.0, "CROTA2"),
        header("GLON TAN CD 15", "TAN", 120.5, -2.25, 32.5, 24.5, -one, one, 15.0, "CD",
               axes=("GLON", "GLAT")),
        header("TAN CROTA2 LONPOLE 180", "TAN", 83.633, d0, 32.5, 24.5, -one, one, 5.0,
               "CROTA2", extra=("LONPOLE = 180.0", "LATPOLE = 47.0")),
    ]
    return out


def points(h):
    n1, n2 = h["naxis"]
    pixels = [(1.0, 1.0), (n1, 1.0), (1.0, n2), (n1, n2), ((n1 + 1) / 2.0, (n2 + 1) / 2.0),
              (0.3 * n1, 0.8 * n2), (h["crpix1"], h["crpix2"])]
    out = []
    for p1, p2 in pixels:
        lon, lat = world(h, p1, p2)
        out.append((p1, p2, lon % 360.0, lat))
    return out


def main():
    print("#pragma once")
    print("// Generated by tests/tools/wcs_reference.py: pixel -> world positions of FITS")
    print("// headers by the FITS world-coordinate conventions, computed independently")
    print("// of the library. Regenerate with the script; do not edit.")
    print("#include <string>")
    print("#include <vector>")
    print()
    print("struct wcs_reference_point {")
    print("    double p1, p2;   // pixel")
    print("    double lon, lat; // degrees")
    print("};")
    print("struct wcs_reference_case {")
    print("    const char *name;")
    print("    int naxis1, naxis2;")
    print("    std::vector<std::string> cards;")
    print("    std::vector<wcs_reference_point> points;")
    print("};")
    print()
    print("inline const std::vector<wcs_reference_case> wcs_reference_cases{")
    for h in cases():
        print(f'    {{"{h["name"]}", {h["naxis"][0]}, {h["naxis"][1]},')
        print("     {")
        for c in h["cards"]:
            print(f'      "{c}",')
        print("     },")
        print("     {")
        for p1, p2, lon, lat in points(h):
            print(f"      {{{p1!r}, {p2!r}, {lon!r}, {lat!r}}},")
        print("     }},")
    print("};")


if __name__ == "__main__":
    main()
