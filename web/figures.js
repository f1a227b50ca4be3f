// The game's monster figures, line by line as the game shows them, with the name a screen reader says
// instead of reading out their digits and @ signs.
export const figures = [
  ['마더스타', ['       **    ', '       **   ', '       **   ', '****************', '  ****@**@**** ', '     **  **', '    **    **', '   **      **']],
  ['금이 간 마더스타', ['       **    ', '       **   ', '       **   ', '****************', '  ******-***** ', '     **  **', '    **    **', '   **      **']],
  ['스타핸드', ['   0', '   0', '00@0@00', '  0 0', ' 0   0']],
  ['트랭귤러', ['   0', '  @0@', '0000000']],
  ['렉탱귤러', ['0000000', '00@0@00', '0000000']],
  ['암흑의 트랭귤러', ['    1', '  1@1@1', '111111111']],
  ['펜타킬러', ['   0', '  000', '00@0@00', ' 00000', '  000']],
  ['테크서클의 얼굴', ['       00', '      0  0', '     0.  .0', '     0 __ 0', '      0  0', '       00']],
  ['공격하는 테크서클의 얼굴', ['       11', '      1  1', '     1.  .1', '     1 ~~ 1', '      1  1', '       11']],
  ['라그니쳬의 얼굴', ['           0   0         ', '             _           ']],
  ['놀란 라그니쳬의 얼굴', ['           0   0         ', '             ㅁ           ']],
  ['유클리타고라스의 눈', ['       0          0 ', '      000        000', '       0          0']],
  ['인피니티 트랭귤러', ['        0', '       @0@', '      0+++0', '    000+++000', '   00000000000']],
  ['부서진 인피니티 트랭귤러', ['        0', '       @0@', '      0---0', '    000---000', '   00000000000']],
];

// The figure whose lines start lines at index `at`: { name, length }, or null.
export function figure_at(lines, at) {
  for (const [name, figure] of figures) {
    if (figure.every((line, i) => lines[at + i] === line)) return { name, length: figure.length };
  }
  return null;
}
