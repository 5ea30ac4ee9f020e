// @vitest-environment jsdom
// The size fields resize the map once, when a changed size is left, and follow the map's own size.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MapSizeFields } from './MapSizeFields';

afterEach(cleanup);

const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;

describe('map size fields', () => {
  it('resizes on leaving a changed field or pressing Enter, not while typing or when nothing changed', () => {
    const onResize = vi.fn();
    render(<MapSizeFields width={40} height={25} maxWidth={160} maxHeight={100} onResize={onResize} />);
    fireEvent.blur(field('Width'));
    expect(onResize).not.toHaveBeenCalled();

    fireEvent.change(field('Width'), { target: { value: '64' } });
    expect(onResize).not.toHaveBeenCalled();
    fireEvent.blur(field('Width'));
    expect(onResize).toHaveBeenCalledWith(64, 25);

    fireEvent.change(field('Height'), { target: { value: '30' } });
    field('Height').focus();
    fireEvent.keyDown(field('Height'), { key: 'Enter' });
    expect(onResize).toHaveBeenLastCalledWith(64, 30);
    expect(field('Width').max).toBe('160');
    expect(field('Height').max).toBe('100');
  });

  it('shows the map size again when it changes elsewhere', () => {
    const onResize = vi.fn();
    const { rerender } = render(<MapSizeFields width={40} height={25} maxWidth={160} maxHeight={100} onResize={onResize} />);
    fireEvent.change(field('Width'), { target: { value: '99' } });
    rerender(<MapSizeFields width={32} height={20} maxWidth={160} maxHeight={100} onResize={onResize} />);
    expect(field('Width').value).toBe('32');
    expect(field('Height').value).toBe('20');
  });
});
