// node make-chart-deck.js OUT.pptx: charts of every kind the host draws, with
// titles, axes, legends and value labels; shapes with shadows and text in a triangle.
const P = require('pptxgenjs');
const p = new P();
p.layout = 'LAYOUT_16x9';
const labels = ['North', 'South', 'East', 'West'];
const data = [
  { name: '2023', labels, values: [120, 95, 60, 80] },
  { name: '2024', labels, values: [140, 70, 90, 110] },
];
const common = { x: 0.5, y: 0.4, w: 9, h: 4.8, showTitle: true, titleFontSize: 18, showLegend: true,
                 legendPos: 'b', showValue: true, dataLabelFontSize: 10,
                 catAxisTitle: 'Region', showCatAxisTitle: true, valAxisTitle: 'Sales', showValAxisTitle: true };
let s = p.addSlide();
s.addChart(p.ChartType.bar, data, { ...common, barDir: 'col', title: 'Sales by region', objectName: 'Columns' });
s = p.addSlide();
s.addChart(p.ChartType.bar, data, { ...common, barDir: 'bar', title: 'Sales across', chartColors: ['4472C4', 'ED7D31'], objectName: 'Bars' });
s = p.addSlide();
s.addChart(p.ChartType.line, data, { ...common, title: 'Trend', lineDataSymbol: 'circle', lineDataSymbolSize: 8, objectName: 'Lines' });
s = p.addSlide();
s.addChart(p.ChartType.area, data, { ...common, title: 'Area', showValue: false, objectName: 'Area' });
s = p.addSlide();
s.addChart(p.ChartType.radar, data, { ...common, title: 'Radar', showValue: false, showCatAxisTitle: false, showValAxisTitle: false, objectName: 'Radar' });
s = p.addSlide();
s.addChart(p.ChartType.pie, [data[0]], { x: 0.5, y: 0.4, w: 4.4, h: 4.8, showTitle: true, title: 'Share 2023', showLegend: true, legendPos: 'r', showPercent: true, objectName: 'Pie' });
s.addChart(p.ChartType.doughnut, [data[1]], { x: 5.1, y: 0.4, w: 4.4, h: 4.8, showTitle: true, title: 'Share 2024', showLegend: true, legendPos: 'b', showValue: true, holeSize: 50, objectName: 'Doughnut' });
s = p.addSlide();
s.addShape(p.ShapeType.rect, { x: 0.5, y: 0.5, w: 3, h: 1.5, fill: { color: '4472C4' }, shadow: { type: 'outer', blur: 6, offset: 6, angle: 45, color: '000000', opacity: 0.5 }, objectName: 'Shadowed' });
s.addText('Apex', { shape: p.ShapeType.triangle, x: 4.5, y: 0.5, w: 4, h: 3, fontSize: 28, fontFace: 'Arial', color: 'FFFFFF', align: 'center', valign: 'middle', fill: { color: '70AD47' }, objectName: 'Triangle text' });
s.addText('Shadowed text', { x: 0.5, y: 3.0, w: 3.5, h: 1, fontSize: 24, fontFace: 'Arial', color: '1F4E79', shadow: { type: 'outer', blur: 3, offset: 3, angle: 45, color: '808080', opacity: 0.6 }, objectName: 'Text shadow' });
p.writeFile({ fileName: process.argv[2] }).then(() => process.exit(0));
