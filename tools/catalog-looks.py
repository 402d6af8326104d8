#!/usr/bin/env python3
"""Gives every picture of assets/catalog.tsv a look that shows what the file
is: a figure from the colour emoji font (figure=U+XXXX) for things, a drawn
surface (draw=dirt, water, room...) for stains, puddles, backgrounds and
panels, or the words the real picture carries (text=...).

The look is chosen from the file's name and description by the keyword
table below, after the per-file overrides. A row that already names a
figure, a surface or words is left as it is, so hand-made choices in the
catalogue stay; run it again after adding rows:

    tools/catalog-looks.py assets/catalog.tsv
"""
import re
import sys

# Things that come in numbered sets, so that each number looks different.
LITTER = ["1F4F0", "1F964", "1F34C", "1F9C3", "1F36C", "1F342", "1F4C4", "1F96B", "1F9FB", "1F36A"]
FOOD = ["1F34C", "1F34E", "1F95A", "1F9B4", "1F357", "1F9C0", "1F355", "1F955", "1F35E", "1F36A"]
TOYS = ["1F9F8", "1F697", "1FA80", "26BD", "1F388", "1FA81", "1F986", "1F916"]
# Hidden objects by the colour the description gives them.
HIDDEN = ["1F34E", "1F34A", "2B50", "1F340", "1F48E", "1F9E2", "1F347", "1F338", "1F36A", "2702"]
STICKERS = ["2B50", "2764", "1F308", "1F984", "1F338"]
BUSH = ["1F331", "1F33F", "1FAB4", "1F333"]

# Per-file choices the keywords would get wrong.
OVERRIDES = {
    "hint_hand.png": "figure=U+1F446 turn=-45 fill=1",
    "A_Hand_Indication.png": "figure=U+1F446 fill=1",
    "TopSS.png": "draw=sign",
    "house_cleaningSS.png": "figure=U+1F3E0 ground colour=#bfe3f7 fill=0.8",
    "school_cleaningSS.png": "figure=U+1F3EB ground colour=#bfe3f7 fill=0.8",
    "top_shadowSS.png": "label=none",
    "selection_screen_bgSS.png": "draw=yard colour=#8fd17a",
    "backyard_bg.png": "draw=yard colour=#8fd17a",
    "PlayGroun_hidden_object_bg.png": "draw=yard colour=#d9b98a",
    "PlaygroundCleaningViewPlay_Bg.png": "draw=yard colour=#d9b98a",
    "BG_7.png": "draw=street colour=#9ccf7f",
    "bus_inside_bg.png": "draw=room colour=#e8d9a8",
    "Play.png": "",
    "play_back.png": "",
    "Main_title.png": "",
    "Loading_progres-car.png": "",
    "Character.png": "",
    "UI_level.png": "figure=U+1F4CB ground fill=0.6",
    "level_btn.png": "figure=U+1F4CB ground fill=0.6",
    "Kitchen-View-zoom-bg.png": "draw=panel colour=#c9d1d8",
    "Kitchen_Burner_Pop.png": "draw=panel colour=#4a4a52",
    "TV_zoom_tv_back.png": "draw=panel colour=#46b04a",
    "Lab_pen_color_bg.png": "draw=panel colour=#fbfbf6",
    "switch-board_popup.png": "draw=panel colour=#9a9a9a",
    "BathRoom_basin_Pop.png": "draw=panel colour=#eef4f7",
    "BathRoom_BulbPop.png": "draw=panel colour=#24346a",
    "colorball_toy_popup.png": "draw=panel colour=#a0703c",
    "cooker_back.png": "figure=U+1F372 shade=0.55",
    "cooker_front.png": "figure=U+1F372",
    "Kitchen_Dish-dirty.png": "figure=U+1F37D stains",
    "Kitchen_Dish-clean.png": "figure=U+1F37D",
    "Kitchen_Pop_dish_dirt.png": "draw=dirt colour=#8b5a2b alpha=170",
    "switch-board-smoke.png": "draw=dust colour=#8c8c8c",
    "Ad_Icon.png": "text=AD",
    "CloseNormal.png": "figure=U+2716 fill=0.8",
}

# (pattern on "name | description", look). The first that matches wins.
KEYWORDS = [
    # Left as they are: clear canvases, dimming grounds, shadows, overlays
    # that must stay clear inside.
    (r"fully transparent|outline only", ""),
    (r"black at ~60%|dark translucent|shadow|silhouette", "label=none"),
    (r"rim only|outline with|outline ring|empty sphere|rods and frame|edge strip|cable drawn|"
     r"wire drawn|terminal block|same canvas", ""),
    # Surfaces.
    (r"puddle|water jets|water spray|liquid surface|light-blue liquid|blue stream|"
     r"vertical stream|liquid stream|droplets", "draw=water"),
    (r"foam|soap bubbles", "draw=foam"),
    (r"cobweb", "draw=web"),
    (r"cross-stitch", "draw=stitch colour=#d83a3a"),
    (r"cream line|filler line", "draw=cream colour=#f8f8f8"),
    (r"cement smear", "draw=cream colour=#9a9a9a"),
    (r"^(?!.*(mirror|tv |headlight|cover|beaker|backboard|cracked)).*(crack|tear line|gap line)",
     "draw=crack colour=#2a2a2a"),
    (r"chalk smear", "draw=dust colour=#f4f4f4"),
    (r"dust smudge|grey dust|translucent grey dust|dust on", "draw=dust"),
    (r"paint splash", "draw=splash"),
    (r"soot", "draw=dirt colour=#2a2a2a"),
    (r"slime", "draw=dirt colour=#5fb040"),
    (r"stain|grime|grease|mould|splash|dirt patch|brown blob|translucent brown", "draw=dirt"),
    (r"school bus|clean bus side|clean bus", "draw=bus"),
    (r"front half of the dirty bus", "draw=bus-front"),
    (r"back half of the dirty bus", "draw=bus-back"),
    (r"book spine", "draw=spine"),
    (r"book lying flat", "draw=book"),
    (r"charred wire", "draw=charred-wire"),
    (r"new wire", "draw=wire"),
    (r"glass shard", "draw=shard colour=#9fd8f5"),
    (r"teacher desk|school table|^table\d|^main_table\.", "draw=table"),
    # The hand and the buttons' symbols.
    (r"right arrow", "figure=U+27A1 ground fill=0.6"),
    (r"list icon", "figure=U+1F4CB ground fill=0.6"),
    (r'"\+" icon', "figure=U+2795 ground fill=0.6"),
    (r'"yes"|"done"', "figure=U+2714 ground fill=0.55"),
    (r'"no"', "figure=U+2716 ground fill=0.55"),
    (r'"more"', "figure=U+1F3AE ground fill=0.55"),
    (r"pointing hand|cartoon hand", "figure=U+1F446"),
    # Things.
    (r"sponge|spondge|blackboard duster", "figure=U+1F9FD"),
    (r"feather duster", "figure=U+1FAB6"),
    (r"vacuum", "figure=U+1F32A"),
    (r"mop|squeegee|rake|long-handled brush|long brush|web_cleaner", "figure=U+1F9F9"),
    (r"dustpan", "figure=U+1FAA3"),
    (r"towel|cloth", "figure=U+1F9FB"),
    (r"needle", "figure=U+1FAA1"),
    (r"screwdriver", "figure=U+1FA9B"),
    (r"screw head", "figure=U+1F529"),
    (r"extinguisher", "figure=U+1F9EF"),
    (r"flame", "figure=U+1F525"),
    (r"smoke", "draw=dust colour=#8c8c8c"),
    (r"ant side view", "figure=U+1F41C"),
    (r"soap bar", "figure=U+1F9FC"),
    (r"vinegar", "figure=U+1F376"),
    (r'"soda"', "figure=U+1F9C2"),
    (r"spray|shampoo|bottle|tube|toothpaste", "figure=U+1F9F4"),
    (r"watering can|hand shower|hose shower", "figure=U+1F6BF"),
    (r"scoop", "figure=U+1F944"),
    (r"trowel", "figure=U+1F9F1"),
    (r"seed packet", "figure=U+1F33B"),
    (r"small brown seed", "figure=U+1FAD8"),
    (r"drooping|grey plant", "figure=U+1F940"),
    (r"red flower", "figure=U+1F339"),
    (r"terracotta pot", "figure=U+1FAB4"),
    (r"clay pot|small pot", "figure=U+1F3FA"),
    (r"fountain", "figure=U+26F2"),
    (r"bench", "figure=U+1FA91"),
    (r"plank|chair leg", "figure=U+1FAB5"),
    (r"bin inside|bin back|\(back wall\)", "figure=U+1F5D1 shade=0.55"),
    (r"\bbin\b", "figure=U+1F5D1"),
    (r"leaf", "figure=U+1F342"),
    (r"abacus toy", "figure=U+1F9EE"),
    (r"table lamp|ceiling lamp|headlight|bulb with socket|whole glass bulb", "figure=U+1F4A1"),
    (r"mirror", "figure=U+1FA9E"),
    (r"\btv\b", "figure=U+1F4FA"),
    (r"plates|white round plate", "figure=U+1F37D"),
    (r"chrome tap", "figure=U+1F6B0"),
    (r"mixing bowl", "figure=U+1F963"),
    (r"globe piece", "figure=U+1F9E9"),
    (r"globe", "figure=U+1F30D"),
    (r"world map", "figure=U+1F5FA"),
    (r"paint roller|paint brush", "figure=U+1F58C"),
    (r"marker|felt pen", "figure=U+1F58A"),
    (r"tyre", "figure=U+1F6DE"),
    (r"air compressor|floor pump", "figure=U+26FD"),
    (r"chair", "figure=U+1FA91"),
    (r"beaker", "figure=U+1F9EA"),
    (r"drinking glass", "figure=U+1F95B"),
    (r"test tube", "figure=U+1F9EA"),
    (r"racket", "figure=U+1F3BE"),
    (r"orange ball", "figure=U+1F3C0"),
    (r"hoop", "figure=U+1F3C0"),
    (r"backboard", "figure=U+1F945"),
    (r"paint pot", "figure=U+1FAA3"),
    (r"cream blob", "draw=foam"),
    (r"explosion", "figure=U+1F4A5"),
    (r"door", "figure=U+1F6AA"),
    (r"hinge|silver screw", "figure=U+1F529"),
    (r"torn paper map", "figure=U+1F5FA"),
    (r"red book|book with torn cover", "figure=U+1F4D5"),
    (r"closed book cover", "figure=U+1F4D8"),
    (r"net with posts", "figure=U+1F945"),
    # Words the real picture carries, on its ground.
    (r'"[^"]+"', "QUOTED"),
    # Boards behind what the game places on them.
    (r"panel|board|frame background", "draw=panel"),
    # Backgrounds.
    (r"lawn|park|playground|court", "draw=yard colour=#8fd17a"),
    (r"bedroom|kitchen|bathroom|living room|lab |library|classroom|wall|room", "draw=room"),
]

# Colours of the rooms' walls, from their descriptions.
WALLS = {"pink": "#f7c6d9", "yellow": "#fbe9a6", "aqua": "#bfeae6", "beige": "#f1e1c6",
         "orange": "#f6c48a", "blue": "#bcd6f2", "lab": "#d9eef0", "library": "#ecd9b8",
         "classroom": "#f3e6c4"}


def numbered(name, items):
    m = re.search(r"(\d+)(?!.*\d)", name)
    return items[(int(m.group(1)) - 1) % len(items)] if m else items[0]


def look_for(name, description, size):
    if name in OVERRIDES:
        return OVERRIDES[name]
    text = (name + " | " + description).lower()
    desc = description.lower()
    # Sets whose numbers stand for different things.
    if re.search(r"hiddenobj|hidden_object", name.lower()) and "icon" in desc:
        ground = " ground fill=0.7" if "tile" in desc else ""
        return "figure=U+" + numbered(name.split("_6")[0] if "_6" in name else name, HIDDEN) + ground
    if re.search(r"food scrap", desc):
        return "figure=U+" + numbered(name, FOOD)
    if re.search(r"crumpled paper|wrapper|paper scrap|litter piece|pencil shaving", desc):
        return "figure=U+" + numbered(name, LITTER)
    m = re.search(r"household item (\d)|same item (\d) lying", desc)
    if m:
        return "figure=U+" + ["1F3FA", "1F5BC", "1F6CB"][int(next(g for g in m.groups() if g)) - 1]
    if re.search(r"toy standing|toy lying", desc):
        turn = " turn=-80" if "lying" in desc else ""
        return "figure=U+" + numbered(name, TOYS) + turn
    if "sticker design" in desc:
        ground = " ground fill=0.7" if "tile" in desc else ""
        return "figure=U+" + numbered(name, STICKERS) + ground
    if "bush, growth stage" in desc:
        n = int(re.search(r"(\d+)", desc).group(1))
        return "figure=U+%s fill=%.2f" % (BUSH[n - 1], 0.5 + 0.12 * n)
    m = re.search(r"big number (\d+)|with number (\d+)|piece (\d+): one cell", desc)
    if m:
        return "text=" + next(g for g in m.groups() if g)
    if re.search(r"small copy of map piece (\d+)", desc):
        return "text=" + re.search(r"(\d+)", desc).group(1)
    rules = KEYWORDS
    if size == "768x1024":
        # A background shows a place, whatever things the description names.
        rules = [r for r in KEYWORDS if r[1].startswith(("draw=room", "draw=yard"))] + KEYWORDS
    for pattern, look in rules:
        if re.search(pattern, text):
            if look == "QUOTED":
                break
            if look == "draw=room" or (look.startswith("draw=") and size == "768x1024"
                                       and "colour" not in look):
                if size != "768x1024":
                    continue
                wall = next((c for k, c in WALLS.items() if k in text), None)
                return "draw=room" + (" colour=" + wall if wall else "")
            if look.startswith("draw=panel") and size == "768x1024":
                return ""
            return look
    m = re.search(r'"([^"]+)"', description)
    if m:
        return "text=" + m.group(1).replace(" ", "_")
    return ""


def states(name, description, look):
    """Broken, dull or dirty states of a thing, beside its clean one."""
    desc = description.lower()
    if not look.startswith("figure="):
        return look
    if re.search(r"broken|dull|cracked|missing|with cracks|loose strings|flat tyre|squashed|torn|"
                 r"hanging loose|drooping", desc):
        look += " grey=0.7"
        if re.search(r"crack", desc):
            look += " cracks"
    if "flat tyre" in desc or "squashed" in desc:
        look += " squash=0.7"
    if "lying tilted" in desc:
        look += " turn=-75"
    m = re.search(r"inflated (\d)/4", desc)
    if m:
        look += " fill=%.2f" % (0.4 + 0.15 * int(m.group(1)))
    return look


# A repair follows the crack or tear it mends: the same seed draws the same path.
def partner(name, names):
    for a, b in [("-tube", ""), ("_Tube_use", "_Crack"), ("tube_", "crack_"), ("stich", "cut"),
                 ("stich", "Cut"), ("Fountain_cement_use_", "Fountain_Pop_crack_")]:
        if a in name:
            other = name.replace(a, b)
            for cand in (other, other.replace("crack-2", "crack2")):
                if cand in names:
                    return cand
    return None


def main(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    names = {l.split("\t")[0] for l in lines if "\t" in l}
    out = []
    for line in lines:
        f = line.split("\t")
        if line.startswith("#") or len(f) < 5 or f[1] != "image" or f[0] == "name":
            out.append(line)
            continue
        keys = dict(w.split("=", 1) if "=" in w else (w, "1") for w in f[3].split())
        if not any(k in keys for k in ("figure", "draw", "text")):
            extra = states(f[0], f[4], look_for(f[0], f[4], f[2]))
            words = extra.split()
            for w in words:
                k = w.split("=", 1)[0]
                keys.pop(k, None)
            order = [w for w in f[3].split() if w.split("=", 1)[0] in keys]
            if extra.startswith("draw="):
                order = [w for w in order if not w.startswith("label=")]
            if words and words[0].startswith(("draw=cream", "draw=stitch")):
                other = partner(f[0], names)
                if other:
                    words.append("seed=" + other)
            f[3] = " ".join(words + order)
        out.append("\t".join(f))
    open(path, "w", encoding="utf-8").write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/catalog.tsv")
