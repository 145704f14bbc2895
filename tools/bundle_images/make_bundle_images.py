#!/usr/bin/env python3
"""Writes the account SDK's named panel images into its resource bundle.

The images are plain stand-ins made here: a flat shape in one colour per image, at twice the size
in points the panels lay them out at (the @2x file the layer picks on a 2x screen). They give
every named image a file, so buttons and image views show something and report a size; they are
not artwork. Run from the repository root:

    tools/bundle_images/make_bundle_images.py

Existing files are left alone unless --force is given; the table below is the one list of the
generated names (the other images of the bundle were made earlier and are not touched).
"""

import argparse
import os
import struct
import zlib

RESOURCES = "data/phone/bundle/quorvelbundle.bundle/Contents/Resources"

# Colours (RGBA).
DARK = (51, 51, 51, 255)
GREY = (153, 153, 153, 255)
WHITE = (255, 255, 255, 255)
ACCENT = (255, 128, 0, 255)
# The orange of a filled button under its white title, dark enough for 4.5:1.
BUTTON_FILL = (180, 90, 0, 255)
BLUE = (59, 89, 152, 255)
SKY = (29, 161, 242, 255)
GREEN = (52, 199, 89, 255)
BLACK = (0, 0, 0, 255)
GOLD = (255, 196, 0, 255)
PALE = (236, 236, 236, 255)

# name: (width, height in points, colour, shape). Shapes: "disc" (a filled circle), "ring" (a
# circle outline), "box" (a filled rectangle with a one-point margin), "frame" (a rectangle
# outline), "fill" (the whole image), "bar" (a filled rounded bar).
IMAGES = {
    # Row icons of the entry fields (black on white panels, white on coloured buttons).
    "ic_back_black": (20, 20, DARK, "ring"),
    "ic_back_white": (20, 20, WHITE, "ring"),
    "ic_check_click": (16, 16, ACCENT, "box"),
    "ic_check_normal": (16, 16, GREY, "frame"),
    "ic_code_black": (20, 20, DARK, "frame"),
    "ic_id_black": (20, 20, DARK, "box"),
    "ic_iphone_white": (20, 20, WHITE, "frame"),
    "ic_key_black": (20, 20, DARK, "disc"),
    "ic_member_star": (16, 16, GOLD, "disc"),
    "ic_name_black": (20, 20, DARK, "ring"),
    "ic_password_disable": (20, 20, GREY, "ring"),
    "ic_password_enable": (20, 20, DARK, "disc"),
    "ic_permission_push": (30, 30, ACCENT, "disc"),
    "ic_permission_track": (30, 30, ACCENT, "ring"),
    "ic_phone_black": (20, 20, DARK, "frame"),
    "ic_sent": (20, 20, GREEN, "disc"),
    "ic_star": (16, 16, GOLD, "disc"),
    "ic_user_black": (20, 20, DARK, "disc"),
    "ic_user_white": (20, 20, WHITE, "disc"),
    "light_account_more": (20, 20, GREY, "ring"),
    # The account centre's and help panel's icon tiles: the 55 x 55 the tiles leave above their
    # captions.
    "light_change": (55, 55, ACCENT, "ring"),
    "light_contact": (55, 55, ACCENT, "box"),
    "light_license": (55, 55, ACCENT, "frame"),
    "light_privac": (55, 55, ACCENT, "disc"),
    "light_del_nor": (18, 18, GREY, "disc"),
    "light_edit": (55, 55, ACCENT, "frame"),
    "light_icon_phone": (20, 20, DARK, "frame"),
    "light_id": (20, 20, DARK, "box"),
    "light_location": (16, 16, ACCENT, "disc"),
    "light_login_guest": (20, 20, ACCENT, "disc"),
    "light_login_password": (20, 20, ACCENT, "frame"),
    "light_more_area": (12, 12, GREY, "disc"),
    "light_more_locate": (12, 12, GREY, "disc"),
    "light_name": (20, 20, DARK, "ring"),
    "light_off_nor": (24, 24, GREY, "ring"),
    "light_password": (20, 20, DARK, "disc"),
    "light_password_hide": (20, 20, GREY, "ring"),
    "light_password_show": (20, 20, DARK, "ring"),
    "light_selce_nor": (14, 14, GREY, "frame"),
    "light_selce_pre": (14, 14, ACCENT, "box"),
    "lock": (20, 20, DARK, "box"),
    "close_landscap": (24, 24, GREY, "ring"),
    "custom_service": (40, 40, ACCENT, "disc"),
    "change_account": (40, 40, ACCENT, "ring"),
    "bind_account": (40, 40, ACCENT, "frame"),
    "privacy_policy": (40, 40, ACCENT, "box"),
    # The web panels' tool bar: white, as the page panel tints them on its dark bar.
    "web_back": (30, 30, WHITE, "ring"),
    "web_close": (30, 30, WHITE, "frame"),
    "web_go": (30, 30, WHITE, "disc"),
    "web_refresh": (30, 30, WHITE, "box"),
    # External accounts (the overseas centre and binding rows).
    "face": (60, 60, GREY, "disc"),
    "apple": (60, 60, BLACK, "disc"),
    "facebook": (60, 60, BLUE, "disc"),
    "gamecenter": (60, 60, GREEN, "disc"),
    "twitter": (60, 60, SKY, "disc"),
    "facebook_small": (24, 24, BLUE, "disc"),
    "gamecenter_small": (24, 24, GREEN, "disc"),
    "twitter_small": (24, 24, SKY, "disc"),
    # Backgrounds, banners and button faces, at the sizes the panels lay them out.
    "custom_gamebg_portrait": (350, 160, PALE, "fill"),
    "custom_gamebg_landscape": (160, 262, PALE, "fill"),
    "temporary_logo_portrait": (300, 120, PALE, "fill"),
    "temporary_side_landscape": (160, 262, PALE, "fill"),
    "img_bg_welcomeback": (300, 60, WHITE, "bar"),
    "top_logo2": (120, 30, ACCENT, "bar"),
    "btn_bg": (280, 44, BUTTON_FILL, "bar"),
    "max_bar1.jpg": (280, 44, BUTTON_FILL, "bar"),
}


def pixels(width, height, colour, shape):
    clear = (0, 0, 0, 0)
    rows = []
    cx, cy = (width - 1) / 2.0, (height - 1) / 2.0
    r = min(width, height) / 2.0 - 1
    edge = max(2.0, min(width, height) / 10.0)
    m = 2  # one point at 2x
    for y in range(height):
        row = bytearray()
        for x in range(width):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if shape == "disc":
                inside = d <= r
            elif shape == "ring":
                inside = r - edge <= d <= r
            elif shape == "box":
                inside = m <= x < width - m and m <= y < height - m
            elif shape == "frame":
                inside = (m <= x < width - m and m <= y < height - m) and not (
                    m + edge <= x < width - m - edge and m + edge <= y < height - m - edge)
            elif shape == "bar":
                rr = height / 2.0
                px = min(max(x, rr), width - 1 - rr)
                inside = ((x - px) ** 2 + (y - cy) ** 2) ** 0.5 <= rr
            else:
                inside = True
            row += bytes(colour if inside else clear)
        rows.append(bytes(row))
    return rows


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--force", action="store_true", help="rewrite existing files")
    args = parser.parse_args()
    for name, (w, h, colour, shape) in sorted(IMAGES.items()):
        path = os.path.join(RESOURCES, name + "@2x.png")
        if os.path.exists(path) and not args.force:
            continue
        with open(path, "wb") as out:
            out.write(png(2 * w, 2 * h, pixels(2 * w, 2 * h, colour, shape)))
        print(path)


if __name__ == "__main__":
    main()
