import { describe, expect, it } from 'vitest';
import { hoverFor } from './hover-model';
import { apiSource, type Source } from './sources';

const source = (id: string, content: string): Source => ({ id, name: id, content, modelPath: `glimbystudio://source/${id}/${id}` });

describe('hover text', () => {
  const main = source('main.cbs', ['@INCLUDE "lib.cbi"', 'Plot(1, 2)', 'x = LIMIT'].join('\n'));
  const lib = { ...source('lib.cbi', ["' Plots one pixel.", "' x and y in pixels.", 'PROC Plot(x, y)', 'ENDPROC', '', "' not this one", 'x = 1', 'CONST LIMIT = 3'].join('\n')), path: 'lib.cbi', relativePath: 'lib.cbi' };
  const api = apiSource('/c/api/sys.cbi', ["' Waits for the next frame.", '@EXPORT PROC WaitFrame', "' hidden", 'PROC Hidden'].join('\n'));
  const request = { current: main, open: [lib], project: [], api: [api], values: { target: 'c64' } };

  it('shows a procedure signature with the comment lines right above it', () => {
    expect(hoverFor(request, 'plot')).toEqual({ signature: 'PROC Plot(x, y)', comment: 'Plots one pixel.\nx and y in pixels.', documentName: 'lib.cbi' });
  });

  it('reaches exported API procedures only, and declared symbols', () => {
    expect(hoverFor(request, 'WaitFrame')?.comment).toBe('Waits for the next frame.');
    expect(hoverFor(request, 'Hidden')).toBeNull();
    expect(hoverFor(request, 'LIMIT')).toEqual({ signature: 'CONST LIMIT', comment: '', documentName: 'lib.cbi' });
  });
});
