// Builds import-deck.pptx: node make-import-deck.js import-deck.pptx picture.png
const P = require('pptxgenjs');
const fs = require('fs');
const p = new P();
p.layout = 'LAYOUT_4x3'; // 10 x 7.5 inches, 720 x 540 points
const img = 'data:image/png;base64,' + fs.readFileSync(process.argv[3]).toString('base64');
// 1: one shape of each common kind
let s = p.addSlide();
s.background = { color: 'FFFFFF' };
s.addShape(p.ShapeType.rect, { x: 0.5, y: 0.5, w: 2, h: 1, fill: { color: '4472C4' }, line: { color: '1F3864', width: 2 }, objectName: 'Box' });
s.addShape(p.ShapeType.ellipse, { x: 3, y: 0.5, w: 2, h: 1, fill: { color: 'ED7D31' }, objectName: 'Oval' });
s.addShape(p.ShapeType.roundRect, { x: 5.5, y: 0.5, w: 2, h: 1, fill: { color: 'A5A5A5' }, rectRadius: 0.2, objectName: 'Rounded' });
s.addShape(p.ShapeType.triangle, { x: 0.5, y: 2, w: 2, h: 1.5, fill: { color: '70AD47' }, objectName: 'Triangle' });
s.addShape(p.ShapeType.diamond, { x: 3, y: 2, w: 2, h: 1.5, fill: { color: 'FFC000' }, rotate: 30, objectName: 'Diamond' });
s.addShape(p.ShapeType.line, { x: 5.5, y: 2.2, w: 3, h: 1, line: { color: 'C00000', width: 3, endArrowType: 'triangle' }, objectName: 'Arrow' });
s.addText([
  { text: 'First point', options: { bullet: true } },
  { text: 'Second point', options: { bullet: true } },
  { text: 'Step', options: { bullet: { type: 'number' } } },
], { x: 0.5, y: 4, w: 4, h: 1.5, fontSize: 20, fontFace: 'Arial', color: '333333', valign: 'bottom', objectName: 'Bullets' });
s.addImage({ data: img, x: 5.5, y: 4, w: 3, h: 2, objectName: 'Photo' });
s.addShape(p.ShapeType.rect, { x: 0.5, y: 6, w: 4, h: 1, fill: { color: 'FFFFFF' }, line: { color: '000000', width: 1 }, flipH: true, objectName: 'Flipped' });
// 2: two overlapping rectangles
s = p.addSlide();
s.addShape(p.ShapeType.rect, { x: 1, y: 1, w: 3, h: 2, fill: { color: 'FF0000' }, objectName: 'Lower' });
s.addShape(p.ShapeType.rect, { x: 2, y: 2, w: 3, h: 2, fill: { color: '0000FF' }, objectName: 'Upper' });
s.addShape(p.ShapeType.rect, { x: 6, y: 1, w: 0, h: 2, line: { color: '000000', width: 1 }, objectName: 'NoWidth' });
// 3: three boxes grouped later, two boxes joined by an elbow connector later
s = p.addSlide();
s.addShape(p.ShapeType.rect, { x: 0.5, y: 0.5, w: 1, h: 1, fill: { color: 'FF0000' }, objectName: 'G1' });
s.addShape(p.ShapeType.ellipse, { x: 2, y: 0.5, w: 1, h: 1, fill: { color: '00FF00' }, objectName: 'G2' });
s.addShape(p.ShapeType.triangle, { x: 3.5, y: 0.5, w: 1, h: 1, fill: { color: '0000FF' }, objectName: 'G3' });
s.addShape(p.ShapeType.rect, { x: 1, y: 4, w: 2, h: 1, fill: { color: '4472C4' }, objectName: 'From' });
s.addShape(p.ShapeType.rect, { x: 6, y: 5.5, w: 2, h: 1, fill: { color: 'ED7D31' }, objectName: 'To' });
p.writeFile({ fileName: process.argv[2] });
