"""Two pages like a games site's: a 2D canvas animation and a WebGL scene, each filling the
window and drawing as fast as the browser lets it. Each page paints a small square in the
middle of the window whose colour is its frame counter, so the frames that reach the screen
can be counted from the X server, and reports the animation frames it ran (`/frames?n=&ms=`)."""

_COMMON_HEAD = """<!DOCTYPE html><title>frames</title>
<style>html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
canvas { display: block; width: 100vw; height: 100vh; }</style>
<canvas id="c"></canvas>
<script>
const canvas = document.getElementById("c");
canvas.width = innerWidth; canvas.height = innerHeight;
const WARM_MS = 1000, COUNT_MS = 3000;
let frame = 0, started = null, counted = 0;
function counterColour(n) { return [n & 255, (n >> 8) & 255, 128]; }
function tick(now) {
  frame++;
  draw(now, frame);
  if (started === null) started = now;
  const t = now - started;
  if (t >= WARM_MS && t < WARM_MS + COUNT_MS) counted++;
  if (t >= WARM_MS + COUNT_MS) { fetch(`/frames?n=${counted}&ms=${COUNT_MS}`); return; }
  requestAnimationFrame(tick);
}
@DRAW@
requestAnimationFrame(tick);
</script>"""

CANVAS = _COMMON_HEAD.replace("@DRAW@", """
const g = canvas.getContext("2d");
const balls = Array.from({length: 400}, (_, i) => ({x: (i * 97) % canvas.width, y: (i * 57) % canvas.height,
  dx: 1 + i % 5, dy: 1 + i % 7, r: 6 + i % 20, hue: (i * 37) % 360}));
function draw(now, n) {
  g.fillStyle = "#101820"; g.fillRect(0, 0, canvas.width, canvas.height);
  for (const b of balls) {
    b.x = (b.x + b.dx) % canvas.width; b.y = (b.y + b.dy) % canvas.height;
    g.beginPath(); g.arc(b.x, b.y, b.r, 0, 2 * Math.PI);
    g.fillStyle = `hsl(${b.hue}, 70%, 55%)`; g.fill();
  }
  g.font = "24px sans-serif"; g.fillStyle = "#fff"; g.fillText(`frame ${n}`, 20, 40);
  const [r, gr, bl] = counterColour(n);
  g.fillStyle = `rgb(${r}, ${gr}, ${bl})`;
  g.fillRect(canvas.width / 2 - 10, canvas.height / 2 - 10, 20, 20);
}""")

WEBGL = _COMMON_HEAD.replace("@DRAW@", """
const gl = canvas.getContext("webgl");
const vs = `attribute vec3 p; attribute vec3 nrm; uniform float t; varying vec3 v;
  void main() { float c = cos(t), s = sin(t);
    mat3 r = mat3(c, 0., -s, 0., 1., 0., s, 0., c) * mat3(1., 0., 0., 0., c, s, 0., -s, c);
    v = r * nrm; gl_Position = vec4((r * p) * vec3(0.6, 0.9, 0.5), 1.); }`;
const fs = `precision mediump float; varying vec3 v;
  void main() { float l = max(dot(normalize(v), normalize(vec3(.4, .6, .7))), 0.);
    gl_FragColor = vec4(vec3(.2, .5, .9) * (.25 + .75 * l), 1.); }`;
function shader(type, src) { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; }
const prog = gl.createProgram();
gl.attachShader(prog, shader(gl.VERTEX_SHADER, vs)); gl.attachShader(prog, shader(gl.FRAGMENT_SHADER, fs));
gl.linkProgram(prog); gl.useProgram(prog);
// A sphere of 64 x 64 quads: 8192 triangles.
const N = 64, data = [];
for (let i = 0; i < N; i++) for (let j = 0; j < N; j++) {
  const q = [[i, j], [i + 1, j], [i + 1, j + 1], [i, j], [i + 1, j + 1], [i, j + 1]];
  for (const [a, b] of q) {
    const th = a / N * Math.PI, ph = b / N * 2 * Math.PI;
    const x = Math.sin(th) * Math.cos(ph), y = Math.cos(th), z = Math.sin(th) * Math.sin(ph);
    data.push(x, y, z, x, y, z);
  }
}
const buf = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, buf);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(data), gl.STATIC_DRAW);
const pLoc = gl.getAttribLocation(prog, "p"), nLoc = gl.getAttribLocation(prog, "nrm");
gl.enableVertexAttribArray(pLoc); gl.vertexAttribPointer(pLoc, 3, gl.FLOAT, false, 24, 0);
gl.enableVertexAttribArray(nLoc); gl.vertexAttribPointer(nLoc, 3, gl.FLOAT, false, 24, 12);
const tLoc = gl.getUniformLocation(prog, "t");
gl.enable(gl.DEPTH_TEST);
function draw(now, n) {
  gl.viewport(0, 0, canvas.width, canvas.height);
  gl.disable(gl.SCISSOR_TEST);
  gl.clearColor(.06, .09, .12, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.uniform1f(tLoc, now / 1000);
  gl.drawArrays(gl.TRIANGLES, 0, data.length / 6);
  const [r, g, b] = counterColour(n);
  gl.enable(gl.SCISSOR_TEST);
  gl.scissor(canvas.width / 2 - 10, canvas.height / 2 - 10, 20, 20);
  gl.clearColor(r / 255, g / 255, b / 255, 1); gl.clear(gl.COLOR_BUFFER_BIT);
}""")

PAGES = {"2D canvas": CANVAS, "WebGL": WEBGL}
