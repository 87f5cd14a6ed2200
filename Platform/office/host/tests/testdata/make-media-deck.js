// node make-media-deck.js OUT.pptx POSTER.png: a slide with a video, a sound and a column chart.
const P = require('pptxgenjs');
const p = new P();
p.layout = 'LAYOUT_16x9';
// The players' bytes are never read: a few bytes stand in for each file.
const bytes = (type) => `data:${type};base64,` + Buffer.from('not played').toString('base64');
const cover = 'data:image/png;base64,' + require('fs').readFileSync(process.argv[3]).toString('base64');
const s = p.addSlide();
s.addMedia({ type: 'video', data: bytes('video/mp4'), extn: 'mp4', cover, x: 0.5, y: 0.5, w: 3, h: 2, objectName: 'Clip' });
s.addMedia({ type: 'audio', data: bytes('audio/mpeg'), extn: 'mp3', cover, x: 0.5, y: 3, w: 1, h: 1, objectName: 'Chime' });
s.addChart(p.ChartType.bar, [{ name: 'Sales', labels: ['North', 'South', 'East'], values: [120, 95, 60] }],
           { x: 4.5, y: 0.5, w: 5, h: 4, barDir: 'col', chartColors: ['C00000'], objectName: 'Sales chart' });
p.writeFile({ fileName: process.argv[2] });
