"""Float RGBA canvases in numpy, shaped with signed distances so that every edge is anti-aliased."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/opentype/cabin"


def grid(width, height, cx=None, cy=None):
    """Pixel-centre coordinates relative to (cx, cy), default the image centre."""
    cx = width / 2.0 if cx is None else cx
    cy = height / 2.0 if cy is None else cy
    y, x = np.mgrid[0:height, 0:width].astype(np.float64)
    return x + 0.5 - cx, y + 0.5 - cy


def coverage(signed_distance, softness=1.0):
    """Alpha of a shape from its signed distance (negative inside)."""
    return np.clip(0.5 - signed_distance / softness, 0.0, 1.0)


def circle_sd(x, y, radius):
    return np.hypot(x, y) - radius


def rounded_rect_sd(x, y, left, top, right, bottom, radius):
    cx, cy = (left + right) / 2.0, (top + bottom) / 2.0
    hx, hy = (right - left) / 2.0 - radius, (bottom - top) / 2.0 - radius
    qx, qy = np.abs(x - cx) - hx, np.abs(y - cy) - hy
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    inside = np.minimum(np.maximum(qx, qy), 0)
    return outside + inside - radius


def segment_sd(x, y, ax, ay, bx, by, half_width):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = np.clip((px * dx + py * dy) / (dx * dx + dy * dy), 0, 1)
    return np.hypot(px - t * dx, py - t * dy) - half_width


def blur(array, radius):
    """Separable box blur applied three times (close to a Gaussian)."""
    if radius < 1:
        return array
    r = int(radius)
    kernel = np.ones(2 * r + 1) / (2 * r + 1)
    out = array
    for _ in range(3):
        out = np.apply_along_axis(lambda v: np.convolve(v, kernel, mode="same"), 0, out)
        out = np.apply_along_axis(lambda v: np.convolve(v, kernel, mode="same"), 1, out)
    return out


def blur_fast(array, radius):
    """Box blur via cumulative sums (3 passes); fine for large images."""
    r = int(radius)
    if r < 1:
        return array
    out = array.astype(np.float64)
    for _ in range(3):
        for axis in (0, 1):
            pad = [(0, 0)] * out.ndim
            pad[axis] = (r + 1, r)
            padded = np.pad(out, pad, mode="edge")
            c = np.cumsum(padded, axis=axis)
            hi = np.take(c, np.arange(2 * r + 1, c.shape[axis]), axis=axis)
            lo = np.take(c, np.arange(0, c.shape[axis] - 2 * r - 1), axis=axis)
            out = (hi - lo) / (2 * r + 1)
    return out


def rgb(hex_colour):
    return np.array([(hex_colour >> 16) & 255, (hex_colour >> 8) & 255, hex_colour & 255], dtype=np.float64) / 255.0


class Layer:
    """A premultiplied float RGBA canvas; shapes are composited over it with 'over'."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rgb = np.zeros((height, width, 3))
        self.alpha = np.zeros((height, width))

    def over(self, colour, alpha):
        """colour: (3,) or (h, w, 3) straight colour; alpha: scalar or (h, w)."""
        alpha = np.broadcast_to(np.asarray(alpha, dtype=np.float64), (self.height, self.width))
        colour = np.broadcast_to(np.asarray(colour, dtype=np.float64), (self.height, self.width, 3))
        # Work only on the rows and columns the shape touches.
        rows, cols = np.flatnonzero(alpha.any(axis=1)), np.flatnonzero(alpha.any(axis=0))
        if rows.size == 0:
            return
        area = (slice(rows[0], rows[-1] + 1), slice(cols[0], cols[-1] + 1))
        a = alpha[area][..., None]
        self.rgb[area] = colour[area] * a + self.rgb[area] * (1 - a)
        self.alpha[area] = a[..., 0] + self.alpha[area] * (1 - a[..., 0])

    def over_layer(self, other, dx=0, dy=0):
        """Composites another layer (premultiplied) at an integer offset."""
        h, w = other.height, other.width
        x0, y0 = max(dx, 0), max(dy, 0)
        x1, y1 = min(dx + w, self.width), min(dy + h, self.height)
        if x1 <= x0 or y1 <= y0:
            return
        src_rgb = other.rgb[y0 - dy:y1 - dy, x0 - dx:x1 - dx]
        src_a = other.alpha[y0 - dy:y1 - dy, x0 - dx:x1 - dx]
        self.rgb[y0:y1, x0:x1] = src_rgb + self.rgb[y0:y1, x0:x1] * (1 - src_a[..., None])
        self.alpha[y0:y1, x0:x1] = src_a + self.alpha[y0:y1, x0:x1] * (1 - src_a)

    def add_light(self, colour, amount):
        """Additive light (glows), kept inside the existing alpha plus the light's own."""
        amount = np.asarray(amount, dtype=np.float64)
        self.rgb = self.rgb + np.asarray(colour)[None, None, :] * amount[..., None]
        self.alpha = np.clip(np.maximum(self.alpha, amount), 0, 1)
        self.rgb = np.minimum(self.rgb, self.alpha[..., None])

    def to_image(self):
        a = np.clip(self.alpha, 0, 1)
        safe = np.where(a > 1e-6, a, 1)
        straight = np.clip(self.rgb / safe[..., None], 0, 1)
        data = np.dstack([straight, a[..., None]])
        data = np.round(data * 255).astype(np.uint8)
        return Image.fromarray(data, "RGBA")


def text_mask(width, height, text, size, centre, bold=True, angle=0.0, supersample=4):
    """Alpha mask of text centred at centre (pixels), optionally rotated (degrees, clockwise)."""
    font = ImageFont.truetype(f"{FONT_DIR}/Cabin-{'Bold' if bold else 'Regular'}.otf", int(size * supersample))
    left, top, right, bottom = font.getbbox(text)
    tw, th = right - left, bottom - top
    pad = 4 * supersample
    tile = Image.new("L", (tw + 2 * pad, th + 2 * pad), 0)
    ImageDraw.Draw(tile).text((pad - left, pad - top), text, font=font, fill=255)
    if angle:
        tile = tile.rotate(-angle, resample=Image.BICUBIC, expand=True)
    tile = tile.resize((max(1, tile.width // supersample), max(1, tile.height // supersample)), Image.LANCZOS)
    mask = Image.new("L", (width, height), 0)
    mask.paste(tile, (int(round(centre[0] - tile.width / 2)), int(round(centre[1] - tile.height / 2))))
    return np.asarray(mask, dtype=np.float64) / 255.0


def noise(height, width, seed):
    return np.random.default_rng(seed).standard_normal((height, width))


def brushed(height, width, seed, streak=60, strength=0.05):
    """Horizontal brushed-metal grain around 0."""
    n = noise(height, width, seed)
    kernel = np.ones(streak) / streak
    streaks = np.apply_along_axis(lambda v: np.convolve(v, kernel, mode="same"), 1, n)
    streaks /= max(streaks.std(), 1e-9)
    return streaks * strength


def save(image, path):
    image.save(path, format="PNG", optimize=False, compress_level=6)
