// Builds list-deck.pptx: NODE_PATH=<folder with pptxgenjs> node make-list-deck.js list-deck.pptx
const P = require('pptxgenjs');
const p = new P();
p.layout = 'LAYOUT_4x3'; // 720 x 540 points
p.defineSlideMaster({
  title: 'LIST',
  objects: [
    { placeholder: { options: { name: 'title', type: 'title', x: 0.5, y: 0.3, w: 9, h: 1 }, text: '' } },
    { placeholder: { options: { name: 'body', type: 'body', x: 0.5, y: 1.5, w: 9, h: 4 }, text: '' } },
  ],
});
// 1: a body placeholder with a list, a plain note and an unbulleted text of two paragraphs
let s = p.addSlide({ masterName: 'LIST' });
s.addText('Agenda', { placeholder: 'title' });
s.addText([
  { text: 'First point', options: { bullet: true, breakLine: true } },
  { text: 'Second point', options: { bullet: true } },
], { placeholder: 'body' });
s.addText('A note', { x: 0.5, y: 6, w: 3, h: 0.5, fontSize: 12, objectName: 'Note' });
s.addText([
  { text: 'Line one', options: { breakLine: true } },
  { text: 'Line two' },
], { x: 5, y: 6, w: 3, h: 1, fontSize: 12, objectName: 'Lines' });
// 2: only a note
s = p.addSlide();
s.addText('Just a note', { x: 1, y: 1, w: 4, h: 1, fontSize: 14, objectName: 'Note' });
p.writeFile({ fileName: process.argv[2] }).then(() => console.log('written'));
