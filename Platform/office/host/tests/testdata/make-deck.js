const P = require('pptxgenjs');
const fs = require('fs');
const p = new P();
p.layout = 'LAYOUT_16x9';
const img = 'data:image/png;base64,' + fs.readFileSync(process.argv[3]).toString('base64');
// 1: title and bullets
let s = p.addSlide();
s.background = { color: 'F1F1F1' };
s.addText('Quarterly review', { x: 0.5, y: 0.3, w: 9, h: 1, fontSize: 36, fontFace: 'Arial', color: '1F4E79', bold: true, align: 'center' });
s.addText([
  { text: 'First point', options: { bullet: true } },
  { text: 'Second point', options: { bullet: true } },
  { text: 'Third point', options: { bullet: true, color: 'C00000' } },
], { x: 0.7, y: 1.5, w: 8, h: 2.5, fontSize: 24, fontFace: 'Arial', color: '333333', objectName: 'Bullets' });
// 2: shapes
s = p.addSlide();
s.addShape(p.ShapeType.rect, { x: 0.5, y: 0.5, w: 2, h: 1.2, fill: { color: '4472C4' }, line: { color: '1F3864', width: 2 }, objectName: 'Box' });
s.addShape(p.ShapeType.ellipse, { x: 3, y: 0.5, w: 2, h: 1.2, fill: { color: 'ED7D31' }, objectName: 'Oval' });
s.addShape(p.ShapeType.roundRect, { x: 5.5, y: 0.5, w: 2, h: 1.2, fill: { color: 'A5A5A5' }, rectRadius: 0.3, objectName: 'Rounded' });
s.addShape(p.ShapeType.triangle, { x: 0.5, y: 2.3, w: 2, h: 1.5, fill: { color: '70AD47' }, objectName: 'Triangle' });
s.addShape(p.ShapeType.diamond, { x: 3, y: 2.3, w: 2, h: 1.5, fill: { color: 'FFC000' }, objectName: 'Diamond' });
s.addShape(p.ShapeType.line, { x: 5.5, y: 2.5, w: 3, h: 1, line: { color: 'C00000', width: 3, endArrowType: 'triangle' }, objectName: 'Arrow' });
s.addText('Centred label', { x: 0.5, y: 4.2, w: 9, h: 0.8, fontSize: 20, fontFace: 'Arial', color: '000000', align: 'center', fill: { color: 'DDEBF7' }, objectName: 'Label' });
// 3: picture and table
s = p.addSlide();
s.addImage({ data: img, x: 0.5, y: 0.5, w: 3, h: 2, objectName: 'Photo' });
s.addTable([[{ text: 'Region', options: { bold: true, fill: { color: 'BDD7EE' } } }, { text: 'Sales', options: { bold: true, fill: { color: 'BDD7EE' } } }],
            ['North', '120'], ['South', '95']],
           { x: 4.5, y: 0.5, w: 4.5, colW: [2.5, 2], fontSize: 16, fontFace: 'Arial', border: { type: 'solid', color: '666666', pt: 1 } });
// 4: hidden
s = p.addSlide();
s.hidden = true;
s.addText('Hidden notes', { x: 1, y: 1, w: 6, h: 1, fontSize: 28, color: '7030A0' });
p.writeFile({ fileName: process.argv[2] });
