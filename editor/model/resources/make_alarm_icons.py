# Draws the alarm icon strips of the model resources (run from this folder).
import struct, math
VGA = [(0,0,0),(128,0,0),(0,128,0),(128,128,0),(0,0,128),(128,0,128),(0,128,128),(192,192,192),
       (128,128,128),(255,0,0),(0,255,0),(255,255,0),(0,0,255),(255,0,255),(0,255,255),(255,255,255)]
RED, YELLOW, BLUE, GREEN, WHITE, CYAN, GREY = (255,0,0),(255,255,0),(0,0,255),(0,255,0),(255,255,255),(0,255,255),(128,128,128)
BLACK=(0,0,0)
def icon(kind, n):
    px=[[BLACK]*n for _ in range(n)]
    c=(n-1)/2
    for y in range(n):
        for x in range(n):
            u=(x-c)/(n/2); v=(y-c)/(n/2)
            if kind in (1,2):   # alarm: triangle, filled or outlined, with a bar
                inside = v>-0.85 and v<0.8 and abs(u) < (v+0.85)/1.65*0.95
                edge = inside and not (v>-0.6 and v<0.62 and abs(u) < (v+0.6)/1.22*0.8)
                if (inside if kind==1 else edge): px[y][x]=RED if kind==1 else YELLOW
                if kind==1 and abs(u)<0.1 and (-0.35<v<0.3 or 0.42<v<0.58): px[y][x]=WHITE
            elif kind in (3,4,7):  # acknowledge: a check mark
                col = GREEN if kind==3 else (GREY if kind==4 else CYAN)
                d1 = abs((v-0.3) - (u+0.35)) < 0.22 and -0.75<u<-0.05
                d2 = abs((v-0.3) + (u+0.05)*1.3) < 0.25 and -0.1<u<0.8
                if d1 or d2: px[y][x]=col
            elif kind in (5,6):  # event: a circle with an i
                r=math.hypot(u,v)
                if (r<0.85 if kind==5 else 0.62<r<0.85): px[y][x]=BLUE
                if kind==5 and abs(u)<0.12 and (-0.15<v<0.55 or -0.5<v<-0.3): px[y][x]=WHITE
            elif kind==8:  # link page: an arrow to the right
                if (abs(v)<0.2 and -0.8<u<0.2) or (0.1<u<0.85 and abs(v) < (0.85-u)*0.9): px[y][x]=YELLOW
    return px
def nearest(pal, col):
    return min(range(len(pal)), key=lambda i: sum((a-b)**2 for a,b in zip(pal[i],col)))
def write(name, size, bits):
    w=size*8; h=size
    if bits==4: pal=VGA
    elif bits==1: pal=[BLACK,WHITE]
    else:
        pal=VGA+[(i,i,i) for i in range(240)]
    icons=[icon(k,size) for k in range(1,9)]
    rows=[]
    row_bytes=((w*bits+31)//32)*4
    for y in range(h-1,-1,-1):
        line=bytearray(row_bytes)
        for x in range(w):
            col=icons[x//size][y][x%size]
            if bits==1 and col!=BLACK: col=WHITE
            idx=nearest(pal,col)
            bit=x*bits
            line[bit//8] |= idx << (8-bits-bit%8)
        rows.append(bytes(line))
    data=b''.join(rows)
    paldata=b''.join(bytes((b,g,r,0)) for (r,g,b) in pal)
    info=struct.pack('<IiiHHIIiiII',40,w,h,1,bits,0,len(data),2835,2835,len(pal),len(pal))
    off=14+40+len(paldata)
    hdr=struct.pack('<2sIHHI',b'BM',off+len(data),0,0,off)
    open(name,'wb').write(hdr+info+paldata+data)
write('alarm_icons_30_4bit.bmp',30,4); write('alarm_icons_15_4bit.bmp',15,4)
write('alarm_icons_30_8bit.bmp',30,8); write('alarm_icons_15_8bit.bmp',15,8)
write('alarm_icons_30_1bit.bmp',30,1); write('alarm_icons_15_1bit.bmp',15,1)
