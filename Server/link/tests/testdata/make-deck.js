// Makes deck.pptx: three slides with pictures that the tests tag as
// Dioramix pictures. Run: node make-deck.js deck.pptx picture.png
const P = require('pptxgenjs');
const fs = require('fs');
const p = new P();
p.layout = 'LAYOUT_4x3';
const img = 'data:image/png;base64,' + fs.readFileSync(process.argv[3]).toString('base64');
let s = p.addSlide();
s.addText('Behind', { x: 0.5, y: 0.5, w: 4, h: 3, fontSize: 20, fill: { color: 'DDEBF7' }, objectName: 'Behind' });
s.addImage({ data: img, x: 1, y: 1, w: 4, h: 3, objectName: 'Cubes', hyperlink: { url: 'https://example.com/cubes', tooltip: 'More cubes' } });
s.addText('In front', { x: 3, y: 3, w: 3, h: 1, fontSize: 20, objectName: 'Front' });
s = p.addSlide();
s.addImage({ data: img, x: 5, y: 1, w: 3.5, h: 2.5, rotate: 30, objectName: 'Turned' });
s.addImage({ data: img, x: 0.5, y: 4, w: 3, h: 2, objectName: 'Damaged' });
s = p.addSlide();
s.addText('No pictures here', { x: 1, y: 1, w: 6, h: 1, fontSize: 28 });
p.writeFile({ fileName: process.argv[2] });
